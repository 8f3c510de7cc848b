// Headless: no window, a fixed frame time and a set number of frames. The screen is an
// off-screen 1080 × 1920 target (the UI's reference size), so screenshots show exactly
// what a phone-shaped window would.
#ifndef __EMSCRIPTEN__
#include <memory>

#include "app/Shell.h"
#include "app/ShellGraphics.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/files/Files.h"
#include "platform/input/InputEvent.h"
#include "platform/log/Log.h"

namespace ss {

int RunHeadless(const LaunchOptions& options, const std::string& scene) {
  const int width = static_cast<int>(kReferenceWidth), height = static_cast<int>(kReferenceHeight);
  Audio::OpenMuted("headless");
  int code = 0;
  {
    auto graphics = ShellGraphics::CreateHeadless(width, height);
    Engine engine;
    engine.screenWidth = width;
    engine.screenHeight = height;
    const int frames = options.frames.value_or(LaunchOptions::kDefaultHeadlessFrames);
    const auto dt = static_cast<float>(options.fixedDt);
    if (PrepareEngine(engine, *graphics, options)) {
      Log::Info("headless: " + scene + ", " + std::to_string(frames) + " frames of " + std::to_string(dt) + " s on " +
                graphics->description());
      engine.LoadSceneNow(scene);
      for (int i = 0; i < frames; ++i) {
        engine.tick(dt);
        Files::FlushPersist();
      }
      if (!FinishRun(engine, *graphics, options)) code = 1;
    } else {
      code = 1;
    }
  }
  Audio::Close();
  return code;
}

}  // namespace ss
#endif
