#pragma once
// Internal: the timing state every tween and sequence shares (delay, loops, easing,
// callbacks, completion). Game code uses the handles in Tween.h and the factories in
// Tweens.h instead.
//
// Time model: `elapsed` counts from creation and includes the delay. Render(t) puts the
// tween in the state it has at time t, so the same function serves per-frame advance,
// Complete() and playback inside a sequence.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/Object.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenTypes.h"

namespace ss::detail {

struct TweenCallbacks {
  std::function<void()> onStart;         // once, when the delay is over and the start value is taken
  std::function<void()> onUpdate;        // after every frame that applied a value
  std::function<void()> onStepComplete;  // when a loop ends
  std::function<void()> onComplete;      // when the last loop ends (never for endless loops)
  std::function<void()> onKill;          // when removed: killed, or completed and auto-killed
};

class TweenCore {
 public:
  TweenCore() = default;
  virtual ~TweenCore() = default;
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;

  // --- settings ---
  double duration = 0;  // one loop, seconds
  double delay = 0;     // before the first loop only
  int loops = 1;        // -1: forever
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  float overshoot = kDefaultOvershoot;
  float timeScale = 1;
  bool unscaledTime = false;
  bool autoKill = true;
  ObjectId target;                            // none, or the object whose removal silently ends this tween
  std::unique_ptr<TweenCallbacks> callbacks;  // allocated when the first callback is set

  // --- state ---
  TweenId id;
  TweenCore* parent = nullptr;  // the sequence that owns and plays this tween
  double elapsed = 0;
  std::int64_t completedLoops = 0;
  bool started = false;  // delay over, start values taken
  bool paused = false;
  bool complete = false;   // last loop done (stays alive only without auto-kill)
  bool killed = false;     // removed; the engine frees it after its walk
  bool rendering = false;  // inside Advance: commands from callbacks are deferred
  bool completeRequested = false;
  bool killRequested = false;
  bool restartRequested = false;

  virtual bool isSequence() const { return false; }
  // Tweeners only: the end value given is a change from the start. False if unsupported.
  virtual bool SetRelative(bool) { return false; }

  // Killed itself, or inside a sequence that was killed: stop running callbacks.
  bool halted() const {
    for (const TweenCore* t = this; t; t = t->parent)
      if (t->killed) return true;
    return false;
  }
  bool TargetGone() const { return target.index != 0 && ObjectRegistry::Resolve(target) == nullptr; }
  // Not to be played: its target is gone, or it faulted (inside a sequence, where a
  // nested tween is killed only that way).
  bool Dropped() const { return killed || TargetGone(); }
  // Delay plus every loop; infinite for endless tweens.
  double Length() const;
  // Length of the part a sequence plays: endless loops count once there.
  double NestedLength() const;

  // One frame of a top-level tween.
  void Advance(double dt);
  // State at time t since creation; true when t is at or past the end.
  bool Render(double t);
  // Jumps to the end state and completes (calling on-complete), then auto-kills.
  void Complete();
  // Ends the tween; complete = true first jumps to the end as Complete() does.
  void Kill(bool complete);
  // Ends the tween without a single callback (its target is gone).
  void KillSilently() { killed = true; }
  // Its getter or setter threw: the value can be neither read nor written, so the tween
  // ends without further callbacks, as if its target were gone (inside a sequence only
  // this step drops out; the sequence plays on).
  void Fault() { killed = true; }
  // Back to the start values, elapsed 0, playing.
  void Restart();
  // Puts start values back without callbacks and forgets finished loops.
  virtual void RewindToStart();

  // Runs one of the callbacks if set. One that throws is logged and the tween plays on:
  // on-complete that throws still leaves the tween complete (and auto-killed).
  void Fire(std::function<void()> TweenCallbacks::*which);

 protected:
  // Takes start values (tweeners); called once, when the delay is over.
  virtual void Startup() {}
  // Applies position `pos` (0 … duration) of loop `loop`.
  virtual void ApplyLoop(std::int64_t loop, double pos) = 0;
  bool Forward(std::int64_t loop) const { return !(loopType == LoopType::Yoyo && (loop & 1)); }

 private:
  void Finish();
  // Puts the tween in its end state (for endless loops: the end of a forward loop).
  void JumpToEnd();
};

}  // namespace ss::detail
