// The scene dressing: the customer and skin pickers (same choice for a stored level, the
// shared generator left as it was, level 1 without the key), the shine's sweeps and the
// timed disabler's countdown.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "meta/randomCustomer.h"
#include "meta/rotateSelf.h"
#include "meta/shine.h"
#include "meta/skinColorChanger.h"
#include "meta/timedDisabler.h"
#include "persistence/SaveKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/files/Files.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/SaveStore.h"
#include "support/TempDir.h"

namespace ss {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Gives each test an empty data folder and its own engine, so the level the pickers read is only
// what the test itself stored.
class SceneDressingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Files::SetDataDir(data.str());
    // Reset after the directory is set, so the store used from here on belongs to the temporary
    // folder.
    SaveStore::ResetDefault();
  }
  void TearDown() override {
    // The store is reset while its folder is still the data directory; the path is cleared only
    // afterwards.
    SaveStore::ResetDefault();
    Files::SetDataDir("");
  }
  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.tick(kFrame);
  }

  // A customer row as the scene has it: six inactive figures under the picker.
  GameObject* Customers() {
    auto* root = GameObject::Create("customers");
    for (int i = 0; i < 6; ++i) GameObject::Create("customer" + std::to_string(i), root)->SetActive(false);
    root->AddComponent<randomCustomer>();
    return root;
  }
  // Returns the index of the active child, or -1 if none is. A second active child fails the
  // expectation inside the loop.
  int Shown(GameObject* root) {
    int shown = -1;
    for (int i = 0; i < root->transform().childCount(); ++i)
      if (root->transform().GetChild(i)->gameObject().activeSelf()) {
        EXPECT_EQ(shown, -1) << "one customer at a time";
        shown = i;
      }
    return shown;
  }
  // One figure's skin parts and four skin materials.
  skinColorChanger* Skin(std::vector<MaterialPtr>& mats) {
    // Fills the caller's vector as well, so the test can find the chosen material by pointer. The
    // vector must come in empty, or the changer would get more than four.
    auto* figure = GameObject::Create("figure");
    auto* changer = figure->AddComponent<skinColorChanger>();
    for (int i = 0; i < 4; ++i) mats.push_back(std::make_shared<Material>());
    changer->skinMats = mats;
    for (const char* part : {"head", "handL", "handR"})
      changer->smr.emplace_back(GameObject::Create(part, figure)->AddComponent<MeshRenderer>());
    return changer;
  }

  // Declared before the engine and so destroyed after it: the folder outlives the engine's
  // objects.
  test::TempDir data;
  Engine engine;
};

TEST_F(SceneDressingTest, ThePickersChooseByTheStoredLevelAndLeaveTheGeneratorAsItWas) {
  struct Case {
    int level;  // 0: no "level" key
  };
  std::set<int> customersSeen, skinsSeen;
  // The case without a key has to come first, since the store is kept across cases and nothing
  // removes a level once it is set.
  for (const Case c : {Case{0}, Case{1}, Case{2}, Case{3}, Case{7}, Case{10}, Case{25}, Case{1'000'000}}) {
    SCOPED_TRACE(c.level);
    if (c.level > 0) SaveKeys().SetLevel(c.level);
    const int level = c.level > 0 ? c.level : 1;
    int customer = -1, skin = -1;
    for (int load = 0; load < 2; ++load) {  // two loads of the same level
      // The two loads start from different seeds, 1234 and 1235, so a picker that drew from the
      // shared generator could not count on repeating its choice.
      Random::InitState(static_cast<std::uint32_t>(1234 + load));
      const Random::State before = Random::state();
      GameObject* row = Customers();
      std::vector<MaterialPtr> mats;
      skinColorChanger* changer = Skin(mats);
      Tick();  // both start
      EXPECT_EQ(Random::state(), before) << "no other draw of the level is disturbed";
      const int shown = Shown(row);
      ASSERT_GE(shown, 0);
      int mat = -1;
      // The four materials are built alike, so only pointer identity tells which one was applied.
      for (int m = 0; m < 4; ++m)
        if (changer->smr[0]->sharedMaterial() == mats[static_cast<std::size_t>(m)]) mat = m;
      ASSERT_GE(mat, 0) << "the skin got one of the materials";
      for (const Ref<MeshRenderer>& r : changer->smr) EXPECT_EQ(r->sharedMaterial(), mats[static_cast<std::size_t>(mat)]);
      if (load == 0) {
        customer = shown, skin = mat;
      } else {
        EXPECT_EQ(shown, customer) << "the same customer at every load";
        EXPECT_EQ(mat, skin) << "in the same skin";
      }
      // The components must agree with their static Pick for the same level; 6 and 4 are the
      // numbers of figures and materials built above.
      EXPECT_EQ(shown, randomCustomer::Pick(level, 220397, 6));
      EXPECT_EQ(mat, skinColorChanger::Pick(level, 4));
      DestroyImmediate(row);
      DestroyImmediate(changer->gameObject());
    }
    // The case without a key is left out because it repeats level 1's choice and says nothing
    // about variety.
    if (c.level > 0) customersSeen.insert(customer), skinsSeen.insert(skin);
  }
  EXPECT_GT(customersSeen.size(), 2u) << "levels bring different customers";
  EXPECT_GT(skinsSeen.size(), 1u);
}

TEST_F(SceneDressingTest, TheShineSweepsOnAndWithNoPauseTheSweepsFollowEachOtherDirectly) {
  auto* button = GameObject::Create("button");
  auto* strip = GameObject::Create("strip", button);
  auto* s = button->AddComponent<shine>();
  s->shineT = strip;
  s->offset = 300;
  s->speed = 0.5f;
  // Equal bounds of zero leave no pause to draw, which makes the strip's position predictable by
  // frame.
  s->minDelay = s->maxDelay = 0;
  Tick();
  // Linear from -300 to +300 in 0.5 s, then at once from -300 again.
  struct Sample {
    int frames;
    float x;
  };
  int at = 1;
  // A sweep covers 600 in 30 frames, 20 a frame: frame 15 is at -300 + 15 × 20 = 0, and frame 300
  // is the end of the tenth sweep, where the strip must already be back at the left.
  for (const Sample c : {Sample{15, 0}, Sample{30, -300}, Sample{45, 0}, Sample{300, -300}}) {
    // Frames are counted from the start, so only the difference is ticked: 14, 15, 15, then 255.
    Tick(c.frames - at);
    at = c.frames;
    // The tolerance is just over one frame's travel, so even after ten sweeps the strip may be
    // only about a frame off.
    EXPECT_NEAR(strip->transform().localPosition().x, c.x, 25) << "frame " << c.frames;
  }
}

// The first countdown would end 15 ticks after the second showing. At 45 ticks (0.75 s) the object
// must still be visible, and at 65 ticks (about 1.08 s) the new countdown of 1 s has run out.
TEST_F(SceneDressingTest, ATimedDisablerShownAgainCountsFromTheStart) {
  auto* fx = GameObject::Create("fx");
  fx->AddComponent<timedDisabler>()->delay = 1;
  Tick(45);
  fx->SetActive(false);
  fx->SetActive(true);  // shown again at 0.75 s
  Tick(45);
  EXPECT_TRUE(fx->activeSelf()) << "the first countdown no longer counts";
  Tick(20);
  EXPECT_FALSE(fx->activeSelf());
}

TEST_F(SceneDressingTest, ATurningSpriteTurnsOneDegreeAFrameWhateverTheFrameTime) {
  auto* rays = GameObject::Create("rays");
  rays->AddComponent<rotateSelf>();
  // Three ticks of very different lengths must turn the sprite by the same step each: -3 degrees
  // in all, read back as 357. A turn scaled by time would follow the 0.57 s total instead.
  for (float dt : {1.0f / 60, 1.0f / 20, 0.5f}) engine.tick(dt);
  EXPECT_NEAR(rays->transform().localEulerAngles().z, 357, 1e-2f);
}

}  // namespace
}  // namespace ss
