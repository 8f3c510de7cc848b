/*
 * Holds the set-up and wind-up that the shells share. PrepareEngine fits a fresh engine with event
 * flushing, input, rendering, an optional replay and the publisher, and has to succeed before the
 * shell loads its first scene. FinishRun comes after the last frame, while engine and graphics
 * still exist, and writes the picture and the report. Analytics, the publisher and the per-frame
 * flush all use the one EventsFile::Shared().
 */
#include <memory>

#include "app/Shell.h"
#include "app/ShellGraphics.h"
#include "content/DevScenes.h"
#include "flow/calcUtils.h"
#include "platform/app/Probe.h"
#include "platform/app/RunReport.h"
#include "platform/audio/Audio.h"
#include "platform/audio/ClipSynth.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputReplay.h"
#include "platform/log/Log.h"
#include "platform/services/Analytics.h"
#include "services/EventsFile.h"
#include "services/LocalAnalytics.h"

namespace ss {

void RegisterContent() {
  // Counters and reward labels write decimals the way the player's number format does.
  calcUtils::SetDecimalSeparator(calcUtils::DeviceDecimalSeparator());
  RegisterBuiltinClips();
  RegisterDevScenes();
  RegisterGameScene();
}

void InstallLocalAnalytics() { Analytics::Install(std::make_shared<LocalAnalytics>(EventsFile::Shared())); }

bool PrepareEngine(Engine& engine, ShellGraphics& graphics, const LaunchOptions& options) {
  // The reports of each frame are written at its end.
  EventsFile::Shared()->FlushEveryFrameOf(engine);
  // The shells and a replay feed it; its place in the frame comes from its rank.
  InputModule& input = engine.module<InputModule>();
  graphics.AttachTo(engine);
  if (!options.inputFile.empty()) {
    std::string error;
    auto replay = InputReplay::Load(options.inputFile, &error);
    // A replay that cannot be read ends the set-up before the publisher is installed; the desktop
    // and headless shells then return 1 without loading a scene.
    if (!replay) {
      Log::Error(error);
      return false;
    }
    // Logged before the move below, which takes the replay's contents away.
    Log::Info("input replay: " + std::to_string(replay->events().size()) + " events up to frame " +
              std::to_string(replay->lastFrame()));
    input.SetReplay(std::make_unique<InputReplay>(std::move(*replay)));
  }
  InstallLocalPublisher(options);
  return true;
}

bool FinishRun(Engine& engine, ShellGraphics& graphics, const LaunchOptions& options) {
  bool ok = true;
  // A failed picture only clears ok; the report is still attempted, and either failure makes the
  // result false.
  if (!options.screenshotFile.empty()) ok = graphics.SaveScreenshot(options.screenshotFile) && ok;
  if (!options.reportFile.empty()) {
    // Set this late so that the figures describe the engine as its last frame left it.
    RunReport::Set("frames", engine.frameCount());
    RunReport::Set("time", engine.time());
    RunReport::Set("unscaledTime", engine.unscaledTime());
    RunReport::Set("scene", engine.activeSceneName());
    RunReport::Set("renderer", graphics.description());
    RunReport::Set("audio", Audio::description());
    if (auto* input = engine.findModule<InputModule>(); input && input->replay()) {
      RunReport::Set("inputReplay", {{"events", input->replay()->events().size()},
                                     {"lastFrame", input->replay()->lastFrame()},
                                     {"finished", input->replay()->finished()}});
    }
    // Captures nothing, so unlike the provider of LevelSamples it can stay registered after its
    // creator is gone.
    RunReport::SetProvider("probes", [] { return nlohmann::json(Probe::All()); });
    if (RunReport::Write(options.reportFile)) {
      Log::Info("report: " + options.reportFile);
    } else {
      Log::Error("report: cannot write " + options.reportFile);
      ok = false;
    }
  }
  return ok;
}

}  // namespace ss
