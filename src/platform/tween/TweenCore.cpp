#include "platform/tween/TweenCore.h"

#include <cmath>
#include <limits>

#include "platform/core/CallbackGuard.h"

namespace ss::detail {

namespace {
const char* CallbackName(std::function<void()> TweenCallbacks::*which) {
  if (which == &TweenCallbacks::onStart) return "tween on-start callback";
  if (which == &TweenCallbacks::onUpdate) return "tween on-update callback";
  if (which == &TweenCallbacks::onStepComplete) return "tween on-step-complete callback";
  if (which == &TweenCallbacks::onComplete) return "tween on-complete callback";
  return "tween on-kill callback";
}
}  // namespace

void TweenCore::Fire(std::function<void()> TweenCallbacks::*which) {
  if (!callbacks || !(callbacks.get()->*which)) return;
  Guarded(CallbackName(which), target, callbacks.get()->*which);
}

double TweenCore::Length() const {
  if (loops < 0 && duration > 0) return std::numeric_limits<double>::infinity();
  return delay + duration * (loops < 1 ? 1 : loops);
}

double TweenCore::NestedLength() const { return delay + duration * (loops < 1 ? 1 : loops); }

void TweenCore::Advance(double dt) {
  rendering = true;
  elapsed += dt * timeScale;
  bool done = Render(elapsed);
  rendering = false;
  if (killed) return;
  if (completeRequested) {
    // Complete() or Kill(true) came from one of this tween's own callbacks.
    completeRequested = false;
    if (!done) {
      JumpToEnd();
      if (killed) return;
    }
    done = true;
  }
  if (done) Finish();
  if (killRequested && !killed) Kill(false);
  if (restartRequested && !killed) {
    restartRequested = false;
    Restart();
  }
}

bool TweenCore::Render(double t) {
  elapsed = t;  // for nested tweens: time since their step began
  if (!started) {
    if (t < delay) return false;
    started = true;
    Startup();
    if (halted()) return false;  // the getter threw
    Fire(&TweenCallbacks::onStart);
    if (halted()) return false;
  }
  double local = t - delay;
  if (local < 0) local = 0;  // a rewound tween shows its start, not nothing

  std::int64_t loop;
  double pos;
  bool done = false;
  if (duration <= 0) {
    // Zero-length loops are over as soon as they begin.
    loop = loops > 0 ? loops - 1 : 0;
    pos = 0;
    done = true;
  } else if (loops > 0 && local >= duration * loops) {
    loop = loops - 1;
    pos = duration;
    done = true;
  } else {
    double whole = std::floor(local / duration);
    loop = whole < 9e15 ? static_cast<std::int64_t>(whole) : std::int64_t{9000000000000000};
    pos = local - whole * duration;
  }

  // Loops finished before this frame's loop began: one notice per frame is enough, a
  // frame long enough to cross several loops is a hitch, not something to replay.
  if (loop > completedLoops) {
    completedLoops = loop;
    Fire(&TweenCallbacks::onStepComplete);
    if (halted()) return false;
  }
  ApplyLoop(loop, pos);
  if (halted()) return false;
  Fire(&TweenCallbacks::onUpdate);
  if (halted()) return false;
  if (done && completedLoops < loop + 1) {
    completedLoops = loop + 1;
    Fire(&TweenCallbacks::onStepComplete);
    if (halted()) return false;
  }
  return done;
}

void TweenCore::JumpToEnd() {
  if (loops >= 0 || duration <= 0) {
    elapsed = Length();
    Render(elapsed);
    return;
  }
  // Endless: finish the loop it is in, or the next one if that is a backward yoyo pass,
  // so it rests on its end value.
  if (!started) {
    Render(delay);
    if (halted()) return;
  }
  std::int64_t last = completedLoops;
  if (!Forward(last)) ++last;
  elapsed = delay + duration * static_cast<double>(last + 1);
  ApplyLoop(last, duration);
  if (halted()) return;
  completedLoops = last + 1;
  Fire(&TweenCallbacks::onUpdate);
}

void TweenCore::Complete() {
  if (killed || complete || parent) return;
  if (TargetGone()) {
    KillSilently();  // jumping to the end would write into an object that no longer exists
    return;
  }
  if (rendering) {
    completeRequested = true;
    return;
  }
  JumpToEnd();
  if (killed) return;
  Finish();
}

void TweenCore::Finish() {
  complete = true;
  Fire(&TweenCallbacks::onComplete);
  if (killed) return;
  if (autoKill) Kill(false);
}

void TweenCore::Kill(bool completeFirst) {
  if (killed || parent) return;
  if (TargetGone()) {
    KillSilently();
    return;
  }
  if (completeFirst && !complete) {
    if (rendering) {
      completeRequested = true;
      killRequested = true;
      return;
    }
    Complete();
    if (killed) return;
  }
  killed = true;
  Fire(&TweenCallbacks::onKill);
}

void TweenCore::RewindToStart() {
  completedLoops = 0;
  complete = false;
}

void TweenCore::Restart() {
  if (killed || parent) return;
  if (rendering) {
    restartRequested = true;  // a sequence must not be rewound halfway through its own walk
    return;
  }
  // The start values taken the first time are kept, so a restart replays the same motion;
  // on-start does not run again.
  if (started) RewindToStart();
  elapsed = 0;
  complete = false;
  paused = false;
}

}  // namespace ss::detail
