/*
 * Decides after each frame whether the run goes on, and collects the exit status on the way.
 * AfterFrame first passes the marked moments to the ack channel and saves the pictures that are
 * due, then looks at the game's exit request, then at the frame limit; either one leads to
 * Stopped, which reports the pictures never taken. The constructor resets RunControl, so it has to
 * run before the first scene loads, or marks and requests made during loading would be lost.
 */
#include "app/RunEnd.h"

#include <string>

#include "app/AckChannel.h"
#include "app/ShellGraphics.h"
#include "platform/app/RunControl.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace ss {
namespace {

std::string ShotName(const FrameShot& shot) {
  return "--shot " + (shot.moment.empty() ? std::to_string(shot.frame) : shot.moment) + ":" + shot.file;
}

}  // namespace

RunEnd::RunEnd(const LaunchOptions& options)
    : options_(options),
      limit_(options.frameLimit()),
      taken_(options.shots.size(), false),
      ack_(std::make_unique<AckChannel>(options.ackFd)) {
  RunControl::Reset();
}

// Defined here because the header only declares AckChannel, and unique_ptr needs the complete type
// to delete it.
RunEnd::~RunEnd() = default;

bool RunEnd::AfterFrame(Engine& engine, ShellGraphics& graphics) {
  if (stopped_) return true;
  TakeShots(engine, graphics);
  // Comes before the limit check, so a game that finishes on the last allowed frame does not count
  // as having run out of frames.
  if (std::optional<int> asked = RunControl::ExitRequested()) {
    // A request for 0 leaves an earlier 1 from a failed picture in place; any other value replaces
    // it.
    if (*asked != 0) code_ = *asked;
    Stopped(engine);
    return true;
  }
  if (limit_ && engine.frameCount() >= *limit_) {
    if (options_.autoplayLevels > 0) {
      Log::Error("--autoplay " + std::to_string(options_.autoplayLevels) + ": the game had not played its levels by " +
                 "frame " + std::to_string(*limit_) + ", the last the run allows (--frames); the run stops");
      code_ = 1;
    }
    Stopped(engine);
    return true;
  }
  return false;
}

void RunEnd::Stopped(const Engine& engine) {
  if (stopped_) return;
  stopped_ = true;
  for (std::size_t i = 0; i < options_.shots.size(); ++i) {
    if (taken_[i]) continue;
    const FrameShot& shot = options_.shots[i];
    Log::Warning(ShotName(shot) + ": the run ended at frame " + std::to_string(engine.frameCount()) +
                 (shot.moment.empty() ? " before it" : " without that moment") + "; nothing was written");
  }
}

void RunEnd::TakeShots(Engine& engine, ShellGraphics& graphics) {
  // Taken every frame, asked for or not, so the list never grows.
  const std::vector<RunControl::Moment> moments = RunControl::TakeMoments();
  if (!moments.empty()) ack_->Marked(moments);
  if (options_.shots.empty()) return;
  const std::int64_t frame = engine.frameCount();
  for (std::size_t i = 0; i < options_.shots.size(); ++i) {
    const FrameShot& shot = options_.shots[i];
    if (shot.moment.empty() && shot.frame == frame) {
      taken_[i] = true;
      if (!Save(graphics, shot, 0)) code_ = 1;
    }
  }
  for (const RunControl::Moment& moment : moments) {
    for (std::size_t i = 0; i < options_.shots.size(); ++i) {
      const FrameShot& shot = options_.shots[i];
      if (shot.moment != moment.name) continue;
      const bool numbered = shot.file.find("{n}") != std::string::npos;
      // Without {n} in the file name only the first occurrence of the moment is tried, even if
      // that save fails; with {n} each occurrence is saved.
      if (taken_[i] && !numbered) continue;
      taken_[i] = true;
      if (!Save(graphics, shot, moment.occurrence)) code_ = 1;
    }
  }
}

bool RunEnd::Save(ShellGraphics& graphics, const FrameShot& shot, int occurrence) {
  std::string path = shot.file;
  // "cone{n}.png" at occurrence 2 becomes "cone2.png"; pictures asked for by frame pass 0.
  for (std::size_t at = path.find("{n}"); at != std::string::npos; at = path.find("{n}", at))
    path.replace(at, 3, std::to_string(occurrence));
  return graphics.SaveScreenshot(path);
}

}  // namespace ss
