// The stack machine's radius steps and completion, and the spiral mover.
#include "PourFixture.h"
#include "core/SpiralMovementComponent.h"

namespace ss::test {
namespace {

class MachineTest : public PourFixture {
 protected:
  void SetUp() override {
    PourFixture::SetUp();
    dispenser->init();
    dispenser->creamParticlePrefab = nullptr;  // the arm is under test, not the drops
    *machine->stackRadii = {3, 2, 1};
    dispenser->armRadius = 3;
  }
};

TEST_F(MachineTest, RadiusFollowsTheStackRadiiAndTheLevelCompletesAfterTheLastTurn) {
  dispenser->StartPouring(0);
  Frames(100);  // 2 s at 180°/s
  EXPECT_NEAR(dispenser->armRadius, 2.0f, 0.011f);
  Frames(100);
  EXPECT_NEAR(dispenser->armRadius, 1.0f, 0.021f);
  // The second revolution is counted once 360° are exceeded; completion follows at once
  // or one frame later.
  int frames = 0;
  while (!machine->iceCreamCompleted && frames < 10) {
    engine.tick(0.02f);
    ++frames;
  }
  ASSERT_TRUE(machine->iceCreamCompleted);
  EXPECT_EQ(dispenser->dispenserRotations, 2);
  EXPECT_FALSE(dispenser->IsPouring());
  EXPECT_FALSE(machine->_isExecuting);
  EXPECT_EQ(dispenser->activeFlavorID, (std::vector<int>{0, 0}));

  float radius = dispenser->armRadius;
  std::size_t strands = dispenser->strands.size();
  dispenser->StartPouring(1);
  Frames(10);
  EXPECT_EQ(dispenser->strands.size(), strands);
  EXPECT_FALSE(dispenser->IsPouring());
  EXPECT_FLOAT_EQ(dispenser->armRadius, radius);
}

TEST_F(MachineTest, OneRadiusCompletesOnTheFirstPouringFrame) {
  *machine->stackRadii = {2.5f};
  Frames(3);
  EXPECT_FALSE(machine->iceCreamCompleted);  // nothing happens before the first pour
  dispenser->StartPouring(2);
  engine.tick(0.02f);
  EXPECT_TRUE(machine->iceCreamCompleted);
  EXPECT_FLOAT_EQ(dispenser->armRadius, 3.0f);
}

TEST_F(MachineTest, ReleasingFreezesTheRadiusAndAPauseDoesNot) {
  dispenser->StartPouring(0);
  Frames(50);
  dispenser->StopPouring(0);
  float frozen = dispenser->armRadius;
  EXPECT_NEAR(frozen, 2.5f, 0.011f);
  Frames(20);
  EXPECT_FLOAT_EQ(dispenser->armRadius, frozen);
  dispenser->StartPouring(0);
  Frames(25);
  EXPECT_NEAR(dispenser->armRadius, frozen - 0.25f, 1e-4f);
  // A pause stops the counter but the machine keeps moving the arm.
  dispenser->DisPouring();
  float angle = dispenser->coveredAngle;
  Frames(25);
  EXPECT_FLOAT_EQ(dispenser->coveredAngle, angle);
  EXPECT_NEAR(dispenser->armRadius, frozen - 0.5f, 1e-4f);
}

class SpiralTest : public ::testing::Test {
 protected:
  void SetUp() override {
    center = GameObject::Create("center");
    center->transform().SetPosition({1, 0, 1});
    top = GameObject::Create("top");
    top->transform().SetPosition({1, 5, 1});
    mover = GameObject::Create("spiral")->AddComponent<SpiralMovementComponent>();
    mover->center = center;
    mover->axisTop = top;
    thing = GameObject::Create("thing");
    mover->moveables.push_back(thing);
  }
  Engine engine;
  GameObject *center = nullptr, *top = nullptr, *thing = nullptr;
  SpiralMovementComponent* mover = nullptr;
};

TEST_F(SpiralTest, ZeroSpeedsCircleAtConstantRadiusAndHeight) {
  mover->rotationSpeed = 90;
  thing->transform().SetPosition({3, 2, 1});  // radius 2 at height 2
  for (int i = 0; i < 50; ++i) engine.tick(0.02f);  // 1 s: a quarter turn
  Vector3 p = thing->transform().position();
  EXPECT_NEAR(p.y, 2.0f, 1e-5f);
  EXPECT_NEAR(Vector3::Distance({p.x, 0, p.z}, {1, 0, 1}), 2.0f, 1e-4f);
  // +x turns towards −z about the up axis.
  EXPECT_NEAR(p.x, 1.0f, 1e-3f);
  EXPECT_NEAR(p.z, -1.0f, 1e-3f);
}

TEST_F(SpiralTest, TighteningAndRisingPassThroughTheAxis) {
  mover->upSpeed = 1;
  mover->inSpeed = 1;
  thing->transform().SetPosition({1.1f, 0, 1});  // 0.1 from the axis
  engine.tick(0.2f);
  Vector3 p = thing->transform().position();
  EXPECT_NEAR(p.y, 0.2f, 1e-5f);
  EXPECT_NEAR(p.x, 0.9f, 1e-5f);  // out on the other side
  EXPECT_NEAR(p.z, 1.0f, 1e-5f);
}

TEST_F(SpiralTest, MissingObjectsAreSkipped) {
  GameObject* gone = GameObject::Create("gone");
  mover->moveables.insert(mover->moveables.begin(), gone);
  mover->rotationSpeed = 90;
  thing->transform().SetPosition({3, 2, 1});
  DestroyImmediate(gone);
  engine.tick(0.02f);
  EXPECT_NE(thing->transform().position(), Vector3(3, 2, 1));
}

}  // namespace
}  // namespace ss::test
