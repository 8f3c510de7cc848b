#pragma once
// pour-demo poured headless by its autoplay script on one device, for the test and the
// benchmark of its memory: the scene loaded in an engine of its own on an offscreen screen
// of width × height, then `frames` ticks of 1/60 s. `onFrame(i, graphics)` runs after
// the load (i = 0) and after each tick (i from 1), while the scene is alive. On return the
// launch options are the defaults again and the report has no "pour" section.
#include <memory>
#include <utility>

#include "content/DevScenes.h"
#include "platform/app/LaunchOptions.h"
#include "platform/app/RunReport.h"
#include "platform/core/Engine.h"
#include "platform/gl/GfxDevice.h"
#include "platform/input/Input.h"
#include "platform/render/Graphics.h"

namespace ss::test {

template <class OnFrame>
void PlayPourDemo(std::unique_ptr<GfxDevice> device, int width, int height, int frames, OnFrame&& onFrame) {
  LaunchOptions options;
  options.autoplayLevels = 1;
  LaunchOptions::SetCurrent(options);
  {
    Graphics graphics(std::move(device));
    graphics.UseOffscreenScreen(width, height);
    Engine engine;
    engine.module<InputModule>();
    Graphics::AttachTo(engine);
    RegisterPourDemoScene();
    engine.LoadSceneNow("pour-demo");
    onFrame(0, graphics);
    for (int i = 1; i <= frames; ++i) {
      engine.tick(1.0f / 60);
      onFrame(i, graphics);
    }
  }
  RunReport::RemoveProvider("pour");
  LaunchOptions::SetCurrent(LaunchOptions{});
}

}  // namespace ss::test
