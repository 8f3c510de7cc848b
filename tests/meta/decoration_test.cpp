// The decoration components: a placed decoration's pieces dropping in one by one (hidden
// until each one's drop, from 100 above, 2 below, then at rest), the settle wait, the
// topping's colour drawn from its list, and the scatterer's attempt count and its copies
// resting where the rays meet a surface.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "meta/decoration.h"
#include "meta/scatterScript.h"
#include "meta/toppings.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace ss {
namespace {

// Ten milliseconds a tick puts drops that start 0.2 s apart twenty ticks from each other; the time
// checks below are given in fractions of this tick.
constexpr float kFrame = 0.01f;

class DecorationTest : public ::testing::Test {
 protected:
  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.tick(kFrame);
  }
  // A decoration of `pieces` pieces resting at heights 1, 2, 3 ..., placed as the flows
  // place it: a copy of the hidden template, shown at the origin.
  GameObject* Placed(int pieces, float speed) {
    // The tests read only the copy, so the speed and the pieces' resting places have to be on the
    // template before Instantiate runs.
    auto* original = GameObject::Create("template");
    auto* drop = original->AddComponent<decoration>();
    drop->speed = speed;
    for (int i = 0; i < pieces; ++i) {
      auto* piece = GameObject::Create("piece" + std::to_string(i), original);
      // Piece 2, for example, rests at (2, 3, 0). The distinct x shows whether a drop moves a
      // piece sideways, and the height is what the tests compute again as i + 1.
      piece->transform().SetLocalPosition({static_cast<float>(i), static_cast<float>(i + 1), 0});
      piece->SetActive(false);
    }
    original->SetActive(false);
    GameObject* copy = Instantiate(original, Vector3::zero(), Quaternion::identity());
    copy->SetActive(true);
    return copy;
  }
  // A member of the base fixture, so it exists before SetUp or a test body creates its first
  // object and is destroyed after both.
  Engine engine;
};

// Samples each piece after every tick, keeping when and where it was first seen active and its
// lowest point, then compares these records with the schedule once all pieces have landed.
TEST_F(DecorationTest, FivePiecesDropOneAfterAnotherFromAHundredAboveOvershootingByTwo) {
  constexpr int kPieces = 5;
  constexpr float kSpeed = 0.5f;
  GameObject* placed = Placed(kPieces, kSpeed);
  struct Seen {
    // Negative means not seen yet; real times begin at 0.01, so the two cannot be confused.
    double shownAt = -1;
    float shownY = 0;
    float lowest = 1e9f;
    double lowestAt = 0;
  };
  std::vector<Seen> seen(kPieces);
  double t = 0;
  // Two seconds cover the last piece: it starts at 0.8 s, is lowest at 1.3 s and is back at rest
  // 0.1 s later.
  for (int frame = 0; frame < 200; ++frame) {
    Tick();
    // Advanced after the tick, so the first sample is stamped 0.01 and not 0.
    t += kFrame;
    for (int i = 0; i < kPieces; ++i) {
      GameObject& piece = placed->transform().GetChild(i)->gameObject();
      const float y = piece.transform().position().y;
      if (!piece.activeSelf()) {
        // Waiting for its turn: hidden, a hundred above its rest.
        EXPECT_NEAR(y, static_cast<float>(i + 1) + decoration::kDropHeight, 1e-3f) << "piece " << i;
        continue;
      }
      if (seen[i].shownAt < 0) {
        seen[i].shownAt = t;
        seen[i].shownY = y;
      }
      if (y < seen[i].lowest) {
        seen[i].lowest = y;
        seen[i].lowestAt = t;
      }
    }
  }
  const double starts[] = {0, 0.2, 0.4, 0.6, 0.8};
  for (int i = 0; i < kPieces; ++i) {
    const float rest = static_cast<float>(i + 1);
    SCOPED_TRACE("piece " + std::to_string(i));
    // Shown in the first frame at or past its start (the first frame counts one frame).
    EXPECT_GE(seen[i].shownAt, starts[i] + kFrame * 0.5);
    // With the bound above, piece 1 must appear between 0.205 and 0.215 s, so of the ticks at
    // 0.20, 0.21 and 0.22 only 0.21 passes.
    EXPECT_LE(seen[i].shownAt, starts[i] + kFrame * 1.5);
    // The margin of five allows for the distance already fallen when the piece is first sampled.
    EXPECT_GT(seen[i].shownY, rest + 95);  // shown at the top of its fall
    // Sampling once a tick can miss the exact bottom, hence the wider tolerance than for the rest
    // height.
    EXPECT_NEAR(seen[i].lowest, rest - decoration::kOvershoot, 0.05f);
    EXPECT_NEAR(seen[i].lowestAt, starts[i] + kSpeed, kFrame * 1.5);
    GameObject& piece = placed->transform().GetChild(i)->gameObject();
    EXPECT_NEAR(piece.transform().position().y, rest, 1e-4f);  // at rest after speed / 5 more
    EXPECT_NEAR(piece.transform().position().x, static_cast<float>(i), 1e-5f);
  }
}

// The expected values fit 0.5 s plus 0.24 s a piece: 0.5 + 5 × 0.24 = 1.7 and 0.5 + 12 × 0.24 =
// 3.38. With no pieces only the base remains.
TEST_F(DecorationTest, SettleWaitGrowsByAQuarterSecondAPiece) {
  EXPECT_FLOAT_EQ(decoration::SettleSeconds(5), 1.7f);
  EXPECT_FLOAT_EQ(decoration::SettleSeconds(0), 0.5f);
  EXPECT_FLOAT_EQ(decoration::SettleSeconds(12), 3.38f);
}

TEST_F(DecorationTest, ToppingTakesAColourOfItsListOnItsOwnMaterial) {
  const std::vector<Color> colours = {Color::Hex("FF6F61"), Color::Hex("4FC3F7"), Color::Hex("FFC93C")};
  auto shared = std::make_shared<Material>(Shader::Get(ShaderKind::Standard));
  // Black is not in the list, so a topping left with the shared colour fails the membership check,
  // and a write to the shared material shows in the last check.
  shared->SetColor(Color::Hex("000000"));
  std::set<std::string> drawn;
  // A fixed seed makes the forty draws the same on every run, so finding all three colours does
  // not hang on luck.
  Random::InitState(7);
  for (int i = 0; i < 40; ++i) {
    auto* model = GameObject::Create("topping");
    model->AddComponent<MeshFilter>();
    model->AddComponent<MeshRenderer>()->SetSharedMaterial(shared);
    // The list is assigned after the component is added, so the colour can only be drawn from it
    // later, in the tick that follows.
    model->AddComponent<toppings>()->toppingColors = colours;
    Tick();
    const MaterialPtr& own = model->GetComponent<MeshRenderer>()->sharedMaterial();
    ASSERT_NE(own, shared) << "a copy keeps its colour to itself";
    const std::string hex = own->color().ToHex();
    EXPECT_TRUE(hex == colours[0].ToHex() || hex == colours[1].ToHex() || hex == colours[2].ToHex()) << hex;
    drawn.insert(hex);
  }
  EXPECT_EQ(drawn.size(), colours.size()) << "every colour of the list is drawn";
  EXPECT_EQ(shared->color().ToHex(), "000000FF");
}

class ScatterTest : public DecorationTest {
 protected:
  void SetUp() override {
    // A floor 10 wide at height 0.5 (its top), under the scatter point.
    auto* floor = GameObject::Create("floor");
    floor->transform().SetPosition({0, 0, 0});
    floor->AddComponent<BoxCollider>()->size = {10, 1, 10};
    strewn = GameObject::Create("strewn");
    // A template scale other than one shows that the drawn factor multiplies it: 0.5 to 1.5 gives
    // copies scaled 1 to 3.
    strewn->transform().SetLocalScale({2, 2, 2});
    strewn->SetActive(false);
    container = GameObject::Create("container");
    auto* point = GameObject::Create("point");
    // Off the origin, so a disc centred in the wrong place would show. With radius 2 it spans x -1
    // to 3 and z -3 to 1, inside the floor's -5 to 5, so every ray has a surface to meet.
    point->transform().SetPosition({1, 6, -1});
    scatter = point->AddComponent<scatterScript>();
    scatter->strewnTemplate = strewn;
    scatter->parent = container;
    scatter->scatterRadius = 2;
    scatter->minScale = 0.5f;
    scatter->maxScale = 1.5f;
    scatter->minRot = 10;
    scatter->maxRot = 80;
    Tick();
  }
  GameObject* strewn = nullptr;
  GameObject* container = nullptr;
  scatterScript* scatter = nullptr;
};

// The limit is a float compared with a whole count: 2.5 admits attempts 0, 1 and 2, so three
// copies, while 3 also gives three and a negative limit none.
TEST_F(ScatterTest, AttemptsCountWhileBelowIteration) {
  struct Case {
    float iteration;
    int copies;
  };
  for (const Case c : {Case{0, 0}, Case{2.5f, 3}, Case{3, 3}, Case{1, 1}, Case{-1, 0}}) {
    scatter->iteration = c.iteration;
    // Copies of earlier cases stay in the container, so each case is judged by the growth in
    // children.
    const int before = container->transform().childCount();
    EXPECT_EQ(scatter->spawnObjs(), c.copies) << c.iteration;
    EXPECT_EQ(container->transform().childCount() - before, c.copies) << c.iteration;
  }
}

TEST_F(ScatterTest, CopiesRestWhereTheRaysMeetTheSurfaceTurnedAndScaledWithinBounds) {
  scatter->iteration = 30;
  // Stops here if any ray missed; the loop below would otherwise check fewer copies, or none, and
  // still pass.
  ASSERT_EQ(scatter->spawnObjs(), 30);
  for (int i = 0; i < container->transform().childCount(); ++i) {
    Transform& copy = *container->transform().GetChild(i);
    EXPECT_TRUE(copy.gameObject().activeSelf());
    const Vector3 at = copy.position();
    EXPECT_NEAR(at.y, 0.5f, 1e-4f) << "on the floor's top";
    // Horizontal distance from the scatter point at x 1, z -1; height is checked on its own above.
    EXPECT_LE(std::hypot(at.x - 1, at.z + 1), 2.0f + 1e-4f) << "within the disc";
    const float s = copy.localScale().x;
    EXPECT_GE(s, 2 * 0.5f - 1e-4f);
    EXPECT_LE(s, 2 * 1.5f + 1e-4f);
    EXPECT_FLOAT_EQ(copy.localScale().y, s);
    // The bound is far below the smallest draw of 10 because it only has to tell a turned copy
    // from an unturned one.
    EXPECT_GT(Quaternion::Angle(copy.rotation(), Quaternion::identity()), 1.0f) << "turned by its draws";
  }
}

TEST_F(ScatterTest, ARayMeetingNothingMakesNoCopy) {
  // The disc now spans x 38 to 42 while the floor ends at 5, so all five rays miss. The result of
  // 0 shows that spawnObjs counts copies made, not attempts.
  scatter->transform().SetPosition({40, 6, 0});  // off the floor
  scatter->iteration = 5;
  EXPECT_EQ(scatter->spawnObjs(), 0);
  EXPECT_EQ(container->transform().childCount(), 0);
}

}  // namespace
}  // namespace ss
