// Falling cream: the exact landing rule, odd speeds, and the release of the tap.
#include <vector>

#include "PourFixture.h"

namespace ss::test {
namespace {

// Records the dispenser's allowRotation during LateUpdate of every frame.
class RotationProbe : public Component {
  SS_COMPONENT(RotationProbe)
 public:
  CreamDispenser* dispenser = nullptr;
  std::vector<bool>* seen = nullptr;

 protected:
  void LateUpdate() override { seen->push_back(dispenser->allowRotation); }
};

class ParticleTest : public PourFixture {
 protected:
  CreamParticle* Drop(Vector3 at, float speed, float accel, float maxDistance) {
    auto* obj = GameObject::Create("drop");
    obj->transform().SetPosition(at);
    auto* p = obj->AddComponent<CreamParticle>();
    p->dispenser = dispenser;
    p->fallInitialSpeed = speed;
    p->fallAcceleration = accel;
    p->maxDistance = maxDistance;
    return p;
  }
};

TEST_F(ParticleTest, LandsExactlyMaxDistanceBelowItsStart) {
  std::vector<bool> seen;
  auto* probe = GameObject::Create("probe")->AddComponent<RotationProbe>();
  probe->dispenser = dispenser;
  probe->seen = &seen;
  CreamParticle* p = Drop({1, 10, 0}, 100, 1, 4);
  auto y = [&] { return p->transform().position().y; };
  engine.tick(0.02f);
  EXPECT_NEAR(10 - y(), 1.9996f, 1e-4f);
  engine.tick(0.02f);
  EXPECT_NEAR(10 - y(), 1.9996f + 1.9992f, 1e-4f);
  EXPECT_TRUE(p->falling());
  EXPECT_FALSE(dispenser->allowRotation);
  engine.tick(0.02f);
  EXPECT_FLOAT_EQ(y(), 6.0f);
  EXPECT_FALSE(p->falling());
  // Released at the end of the landing frame: still off during its LateUpdate.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_FALSE(seen[2]);
  EXPECT_TRUE(dispenser->allowRotation);
  engine.tick(0.02f);
  EXPECT_FLOAT_EQ(y(), 6.0f);  // resting drops never move again
}

TEST_F(ParticleTest, SpeedProfilesOnlyDecideHowLongTheFallTakes) {
  struct Case {
    float speed, accel, maxDistance;
    int framesToLand;
  } cases[] = {
      {100, 1, 4, 3},
      {1, 100, 0.05f, 2},  // turns negative and rises: the path length still counts
      {0, -50, 0.5f, 7},   // a negative value speeds the fall up
  };
  for (auto& c : cases) {
    CreamParticle* p = Drop({0, 3, 0}, c.speed, c.accel, c.maxDistance);
    int frames = 0;
    while (p->falling() && frames < 100) {
      engine.tick(0.02f);
      ++frames;
    }
    EXPECT_EQ(frames, c.framesToLand) << c.speed << " " << c.accel;
    EXPECT_FLOAT_EQ(p->transform().position().y, 3.0f - c.maxDistance);
    Destroy(p->gameObject());
  }
}

TEST_F(ParticleTest, WithoutALandingDistanceItMovesOnceAndKeepsTheTapStill) {
  CreamParticle* p = Drop({0, 3, 0}, 10, 1, -1);
  engine.tick(0.02f);
  float y = p->transform().position().y;
  EXPECT_NEAR(y, 3.0f - (10 - 0.02f) * 0.02f, 1e-5f);
  EXPECT_FALSE(p->falling());
  engine.tick(0.02f);
  engine.tick(0.02f);
  EXPECT_FLOAT_EQ(p->transform().position().y, y);
  EXPECT_FALSE(dispenser->allowRotation);
}

// A resting drop leaves the frame's update walk, so a cone full of cream costs the frame
// only its falling drops; the strand still reads where each one rests.
TEST_F(ParticleTest, RestingDropsLeaveTheUpdateWalk) {
  const std::size_t walked = engine.updateWalkLength();
  std::vector<CreamParticle*> drops;
  for (int i = 0; i < 40; ++i) drops.push_back(Drop({static_cast<float>(i), 3, 0}, 10, 1, 0.5f + 0.1f * static_cast<float>(i % 4)));
  CreamParticle* unset = Drop({0, 3, 0}, 10, 1, -1);
  EXPECT_EQ(engine.updateWalkLength(), walked + 41);
  engine.tick(0.02f);
  EXPECT_EQ(engine.updateWalkLength(), walked + 40) << "a drop without a landing distance rests at once";
  for (int f = 0; f < 10; ++f) engine.tick(0.02f);
  EXPECT_EQ(engine.updateWalkLength(), walked);
  for (int i = 0; i < 40; ++i) {
    EXPECT_FALSE(drops[static_cast<std::size_t>(i)]->falling());
    EXPECT_FLOAT_EQ(drops[static_cast<std::size_t>(i)]->transform().position().y, 3.0f - (0.5f + 0.1f * static_cast<float>(i % 4)));
  }
  EXPECT_FALSE(unset->falling());
  // A copy of a resting drop rests too and leaves the walk after one look.
  GameObject* copy = Instantiate(drops[0]->gameObject());
  EXPECT_EQ(engine.updateWalkLength(), walked + 1);
  const Vector3 at = copy->transform().position();
  engine.tick(0.02f);
  engine.tick(0.02f);
  EXPECT_EQ(engine.updateWalkLength(), walked);
  EXPECT_EQ(copy->transform().position(), at);
}

TEST_F(ParticleTest, FollowsTheTapLessTheFurtherItHasFallen) {
  dispenser->allowRotation = true;
  dispenser->armRadius = 1;
  CreamParticle* p = Drop({1, 5, 0}, 10, 0, 1);
  auto angle = [&] {
    Vector3 q = p->transform().position();
    return std::atan2(-q.z, q.x) * Mathf::Rad2Deg;
  };
  engine.tick(0.02f);  // not yet fallen: the full 3.6°
  EXPECT_NEAR(angle(), 3.6f, 1e-3f);
  engine.tick(0.02f);  // fallen 0.2 of 1: weight 0.8
  EXPECT_NEAR(angle(), 3.6f + 3.6f * 0.8f, 1e-3f);
  dispenser->allowRotation = false;
  float before = angle();
  engine.tick(0.02f);
  EXPECT_NEAR(angle(), before, 1e-4f);
  p->followDispenser = false;
  dispenser->allowRotation = true;
  engine.tick(0.02f);
  EXPECT_NEAR(angle(), before, 1e-4f);
}

}  // namespace
}  // namespace ss::test
