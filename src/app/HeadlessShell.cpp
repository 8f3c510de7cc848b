// Headless: no window, a fixed frame time and a set number of frames (or, autoplaying,
// until the game says it is done, with the frame count as a limit). The screen is an
// off-screen 1080 × 1920 target (the UI's reference size), so screenshots show exactly
// what a phone-shaped window would.
#ifndef __EMSCRIPTEN__
#include <memory>

#include "app/LevelSamples.h"
#include "app/RunEnd.h"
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
    auto graphics = ShellGraphics::CreateHeadless(width, height, options.nullDevice);
    Engine engine;
    engine.screenWidth = width;
    engine.screenHeight = height;
    const std::int64_t frames = options.frameLimit().value_or(LaunchOptions::kDefaultHeadlessFrames);
    const auto dt = static_cast<float>(options.fixedDt);
    if (PrepareEngine(engine, *graphics, options)) {
      Log::Info(
          "headless: " + scene + ", " +
          (options.autoplayLevels > 0 ? "autoplay " + std::to_string(options.autoplayLevels) + ", at most " : "") +
          std::to_string(frames) + " frames of " + std::to_string(dt) + " s on " + graphics->description());
      RunEnd end(options);
      LevelSamples samples(options);
      engine.LoadSceneNow(scene);
      do {
        engine.tick(dt);
        Files::FlushPersist();
        samples.AfterFrame(*graphics);
      } while (!end.AfterFrame(engine, *graphics));
      code = end.code();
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
