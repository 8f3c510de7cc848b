// The ui-demo scene rendered headless at the reference size: the picture is written (to
// $SS_UI_DEMO_SHOT, else ui-demo.png) for a person to look at; the collect button,
// pressed through the input queue, changes the level label and logs it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/app/Probe.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/gl/GlDevice.h"
#include "platform/gl/HeadlessContext.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/Graphics.h"
#include "platform/ui/Label.h"

namespace ss {
void RegisterUiDemoScene();
}

namespace ss::test {
namespace {

TEST(UiDemoRender, ShowsTheSceneAndTheButtonChangesTheLabel) {
  std::string why;
  auto context = HeadlessContext::Create(&why);
  if (!context) GTEST_SKIP() << "no EGL surfaceless display: " << why;
  auto device = std::make_unique<GlDevice>();
  ASSERT_TRUE(device->ok());
  auto graphics = std::make_unique<Graphics>(std::move(device));
  graphics->UseOffscreenScreen(1080, 1920);
  LogCapture log;
  {
    Engine engine;
    Graphics::AttachTo(engine);
    RegisterUiDemoScene();
    engine.LoadSceneNow("ui-demo");
    for (int i = 0; i < 90; ++i) engine.tick(1.0f / 60);
    Texture2D shot(1080, 1920);
    ASSERT_TRUE(graphics->ReadScreen(shot));
    const char* path = std::getenv("SS_UI_DEMO_SHOT");
    shot.SavePNG(path ? path : "ui-demo.png");
    EXPECT_TRUE(log.Contains("ui-demo label: 关卡 12"));

    // The sky shows between the panels; the collect button is coral.
    const Color sky = shot.GetPixel(80, 1000);
    EXPECT_GT(sky.r, 0.9f);
    const Color button = shot.GetPixel(300, 1635);
    EXPECT_NEAR(button.r, 1.0f, 0.03f);
    EXPECT_NEAR(button.g, 0x6F / 255.0f, 0.05f);

    // Press where the scene says its button is, as the browser test does.
    EXPECT_EQ(Probe::Get("ui-demo.label"), "关卡 12");
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(std::sscanf(Probe::Get("ui-demo.button").c_str(), "%d,%d,%d,%d", &x, &y, &w, &h), 4);
    EXPECT_EQ(w, 560);
    EXPECT_EQ(h, 170);
    const Vector2 centre(static_cast<float>(x + w / 2), static_cast<float>(y + h / 2));
    InputModule& input = engine.module<InputModule>();
    input.PushPointerDown(centre);
    engine.tick(1.0f / 60);
    input.PushPointerUp(centre);
    for (int i = 0; i < 10; ++i) engine.tick(1.0f / 60);
    EXPECT_TRUE(log.Contains("ui-demo label: 关卡 13"));
    EXPECT_EQ(Probe::Get("ui-demo.label"), "关卡 13");
  }
}

}  // namespace
}  // namespace ss::test
