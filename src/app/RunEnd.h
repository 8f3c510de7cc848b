#pragma once
// After every frame a shell asks this what comes next: the --shot pictures due at this
// frame or at a moment the game marked (and the moments on the --ack-fd channel), and
// whether the run ends here (the game asked, or
// the frame limit came first). The three shells share it so a run ends the same way in a
// window, headless and in the browser.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/app/LaunchOptions.h"

namespace ss {

class AckChannel;
class Engine;
class ShellGraphics;

class RunEnd {
 public:
  // Starts the run over: no exit requested, no moment marked (platform/app/RunControl.h).
  // Opens the --ack-fd channel for the run's length.
  explicit RunEnd(const LaunchOptions& options);
  ~RunEnd();

  // After the frame is drawn (a window: before the swap). True when the run stops here.
  bool AfterFrame(Engine& engine, ShellGraphics& graphics);
  // The run ended some other way (the window was closed): says which pictures were never
  // taken.
  void Stopped(const Engine& engine);
  // Exit status: what the game asked for (0 when it asked nothing), 1 once an autoplay run
  // reached its frame limit before the game said it was done, or a picture could not be
  // written.
  int code() const { return code_; }

 private:
  void TakeShots(Engine& engine, ShellGraphics& graphics);
  bool Save(ShellGraphics& graphics, const FrameShot& shot, int occurrence);

  LaunchOptions options_;
  std::optional<std::int64_t> limit_;
  std::vector<bool> taken_;  // per --shot: written at least once
  int code_ = 0;
  bool stopped_ = false;
  std::unique_ptr<AckChannel> ack_;
};

}  // namespace ss
