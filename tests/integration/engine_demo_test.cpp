// The engine-demo scene over 300 fixed frames: the figures its report promises.
#include <gtest/gtest.h>

#include "content/DevScenes.h"
#include "platform/app/RunReport.h"
#include "platform/core/Scene.h"
#include "platform/files/Files.h"
#include "platform/store/SaveStore.h"
#include "support/TempDir.h"
#include "platform/tween/Tween.h"

namespace ss {
namespace {

TEST(EngineDemo, ThreeHundredFramesGiveTheExpectedCounts) {
  test::TempDir data;
  Files::SetDataDir(data.str());
  RegisterEngineDemoScene();
  Engine engine;
  engine.LoadSceneNow("engine-demo");
  const float dt = 1.0f / 60.0f;
  for (int i = 0; i < 300; ++i) engine.tick(dt);
  nlohmann::json r = RunReport::Build()["engineDemo"];
  auto& c = r["callbacks"];
  EXPECT_EQ(c["Awake"], 1);
  EXPECT_EQ(c["Start"], 1);
  EXPECT_EQ(c["Update"], 300);
  EXPECT_EQ(c["LateUpdate"], 300);
  // Every 0.5 s from 0.5 s after the first frame: due 9 times within 5 s.
  EXPECT_EQ(c["timer"], 9);
  // Steps of 1 s + 1 s + a 0.25 s pause: two whole loops by 5 s.
  EXPECT_EQ(c["sequenceLoops"], 2);
  EXPECT_EQ(c["routineSteps"], 4);
  // Started in frame 1's Start (t = 1/60): one second later is frame 61, then two
  // frames, then the end of that same frame.
  EXPECT_EQ(r["routine"]["afterSecondsFrame"], 61);
  EXPECT_EQ(r["routine"]["afterTwoFramesFrame"], 63);
  EXPECT_EQ(r["routine"]["endOfFrameFrame"], 63);
  EXPECT_TRUE(r["destroyedHandleGone"]);
  // Halfway through the first half turn of the third loop (InOutSine): a quarter turn.
  EXPECT_NEAR(r["spinnerYaw"].get<double>(), 90.0, 0.1);
  EXPECT_NEAR(engine.time(), 5.0, 1e-4);
  EXPECT_EQ(r["runs"], 1);  // a fresh data directory
  RunReport::Clear();
  SaveStore::ResetDefault();
  Files::SetDataDir("");
}

}  // namespace
}  // namespace ss
