// A scripted press and release on ui-demo's collect button, delivered through the same
// replay the --input option uses, changes the level label exactly once.
#include <gtest/gtest.h>

#include <sstream>

#include "content/DevScenes.h"
#include "platform/app/Probe.h"
#include "platform/core/Scene.h"
#include "platform/gl/NullDevice.h"
#include "platform/render/Graphics.h"
#include "platform/input/Input.h"
#include "platform/input/InputReplay.h"
#include "platform/log/Log.h"
#include "platform/math/Rect.h"

namespace ss {
namespace {

Rect ParseRect(const std::string& text) {
  Rect r;
  char comma;
  std::istringstream in(text);
  in >> r.x >> comma >> r.y >> comma >> r.width >> comma >> r.height;
  return r;
}

TEST(UiDemoReplay, PressAndReleaseOnTheButtonChangesTheLabelOnce) {
  LogCapture log;
  RegisterUiDemoScene();
  Probe::Clear();
  Graphics graphics{std::make_unique<NullDevice>()};  // the UI lays out as it draws
  graphics.UseOffscreenScreen(1080, 1920);
  Engine engine;
  InputModule& input = engine.module<InputModule>();
  Graphics::AttachTo(engine);
  engine.LoadSceneNow("ui-demo");
  for (int i = 0; i < 3; ++i) engine.tick(1.0f / 60);
  ASSERT_TRUE(Probe::Has("ui-demo.button"));
  EXPECT_EQ(Probe::Get("ui-demo.label"), "关卡 12");
  Rect button = ParseRect(Probe::Get("ui-demo.button"));
  ASSERT_GT(button.width, 0);
  const int x = static_cast<int>(button.x + button.width / 2), y = static_cast<int>(button.y + button.height / 2);

  // Frames count from the engine's first tick: three have run.
  std::string script = "{\"events\":[{\"frame\":5,\"type\":\"down\",\"x\":" + std::to_string(x) + ",\"y\":" +
                       std::to_string(y) + "},{\"frame\":9,\"type\":\"up\",\"x\":" + std::to_string(x) +
                       ",\"y\":" + std::to_string(y) + "},{\"frame\":20,\"type\":\"down\",\"x\":5,\"y\":5}," +
                       "{\"frame\":22,\"type\":\"up\",\"x\":5,\"y\":5}]}";
  std::string error;
  auto replay = InputReplay::Parse(script, &error);
  ASSERT_TRUE(replay) << error;
  input.SetReplay(std::make_unique<InputReplay>(std::move(*replay)));
  for (int i = 0; i < 5; ++i) engine.tick(1.0f / 60);
  // Pressed at frame 5 and still held at frame 8: no click yet.
  EXPECT_TRUE(Input::pointerOverUI());  // the UI took the press, so the game does not see it
  EXPECT_FALSE(Input::GetPointer());
  EXPECT_EQ(Probe::Get("ui-demo.label"), "关卡 12");
  for (int i = 0; i < 30; ++i) engine.tick(1.0f / 60);
  // Released on the button: one click. The later tap in the corner hits nothing.
  EXPECT_EQ(Probe::Get("ui-demo.label"), "关卡 13");
  EXPECT_TRUE(log.Contains("ui-demo label: 关卡 13", LogLevel::Info));
  EXPECT_FALSE(log.Contains("ui-demo label: 关卡 14"));
}

}  // namespace
}  // namespace ss
