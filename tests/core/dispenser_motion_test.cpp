// The tap's circling: revolution counting, Orbit, the sinking landing plane and the
// tap / button tweens.
#include <cmath>

#include "PourFixture.h"

namespace ss::test {
namespace {

TEST_F(PourFixture, RevolutionCounterDropsTheExcess) {
  struct Case {
    float startAngle;
    float step;  // degrees this frame
    int rotations;
    float angle;
  } cases[] = {
      {355.5f, 5.0f, 1, 0.0f},    // 360.5: one revolution, restart at 0, not 0.5
      {355.0f, 5.0f, 0, 360.0f},  // exactly 360 is not past it yet
      {100.0f, 5.0f, 0, 105.0f},
      {359.0f, 90.0f, 1, 0.0f},   // a long frame still counts one
  };
  dispenser->init();
  dispenser->StartPouring(0);
  machine->SetEnabled(false);  // only the counter is under test
  for (auto& c : cases) {
    dispenser->dispenserRotations = 0;
    dispenser->coveredAngle = c.startAngle;
    engine.tick(c.step / dispenser->rotationSpeed);
    EXPECT_EQ(dispenser->dispenserRotations, c.rotations) << c.startAngle;
    EXPECT_NEAR(dispenser->coveredAngle, c.angle, 1e-3f) << c.startAngle;
  }
}

TEST_F(PourFixture, CounterAdvancesWhileTheTapMayNotTurnYet) {
  dispenser->init();
  dispenser->allowRotation = false;
  dispenser->creamParticlePrefab = nullptr;  // no drop lands, so rotation stays off
  machine->SetEnabled(false);                // and the radius stays
  dispenser->StartPouring(0);
  Vector3 before = dispenser->creamTap->transform().position();
  Frames(25);  // 90°
  EXPECT_NEAR(dispenser->coveredAngle, 90.0f, 1e-3f);
  EXPECT_EQ(dispenser->creamTap->transform().position(), before);
}

TEST_F(PourFixture, OrbitKeepsHeightAndTakesTheCurrentRadius) {
  auto* obj = GameObject::Create("probe");
  struct Case {
    bool allow;
    Vector3 start;
    float radius;
    float angle;
    Vector3 expect;
  } cases[] = {
      // Rotation off: angle kept, put at the new radius, height kept.
      {false, {1, 5, 0}, 2.0f, 30.0f, {2, 5, 0}},
      {false, {0, -3, 0.5f}, 1.5f, 90.0f, {0, -3, 1.5f}},
      // Rotation on: turned about the world up axis (+x turns towards −z).
      {true, {1, 5, 0}, 1.0f, 30.0f, {0.8660254f, 5, -0.5f}},
      {true, {0, 2, 3}, 0.5f, 90.0f, {0.5f, 2, 0}},
  };
  for (auto& c : cases) {
    dispenser->allowRotation = c.allow;
    dispenser->armRadius = c.radius;
    obj->transform().SetPosition(c.start + Vector3(0, 0, 0));
    dispenser->Orbit(&obj->transform(), c.angle);
    Vector3 p = obj->transform().position();
    // The axis runs through the dispenser at (0, 1, 0): x and z are about it.
    EXPECT_NEAR(p.x, c.expect.x, 1e-5f);
    EXPECT_NEAR(p.y, c.expect.y, 1e-5f);
    EXPECT_NEAR(p.z, c.expect.z, 1e-5f);
  }
}

TEST_F(PourFixture, LandingPlaneSinksOneThicknessPerTurnAtOneEmissionPerFrame) {
  dispenser->init();
  machine->SetEnabled(false);
  dispenser->StartPouring(0);
  Frames(100);  // 100 emissions at 0.02 s = 360° at 180°/s
  EXPECT_NEAR(dispenser->height, 4.0f - dispenser->thickness, 1e-4f);
  // At 60 frames per second (50 emissions a second) a turn lowers it by 5/6 thickness.
  float start = dispenser->height;
  Frames(120, 1.0f / 60.0f);  // two seconds: one turn
  EXPECT_NEAR(start - dispenser->height, dispenser->thickness * 50.0f / 60.0f, 2e-3f);
}

TEST_F(PourFixture, TapsTiltAndButtonsSinkWhilePouring) {
  dispenser->init();
  dispenser->StartPouring(1);
  Frames(30);  // past both tween durations
  auto tilt = [&](int i) { return dispenser->taps[i]->transform().rotation(); };
  auto buttonY = [&](int i) { return dispenser->tapBtns[i]->transform().localPosition().y; };
  EXPECT_EQ(tilt(1), Quaternion::Euler(-30, 0, 0));
  EXPECT_FLOAT_EQ(buttonY(1), 0.0f);
  for (int i : {0, 2}) {
    EXPECT_EQ(tilt(i), Quaternion::identity());
    EXPECT_FLOAT_EQ(buttonY(i), 12.5f);
  }
  // Halfway through the button's 0.25 s it is on its way down, not there yet.
  dispenser->StartPouring(2);  // [1, 2]
  Frames(6);                   // 0.12 s
  EXPECT_GT(buttonY(2), 0.0f);
  EXPECT_LT(buttonY(2), 12.5f);
  Frames(30);
  dispenser->StopPouring();
  Frames(30);
  for (int i : {0, 1, 2}) {
    EXPECT_EQ(tilt(i), Quaternion::identity()) << i;
    EXPECT_FLOAT_EQ(buttonY(i), 12.5f) << i;
  }
}

}  // namespace
}  // namespace ss::test
