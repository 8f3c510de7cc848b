#pragma once
// Handles to tweens and sequences. A handle is weak: it names its tween by slot and
// serial, so once the tween has completed, been killed or lost its target, the handle
// reads as inactive and every call on it does nothing. Handles are cheap to copy and
// safe to keep anywhere (components, lambdas, routines).
//
// Settings chain: Tweens::MoveLocal(t, to, 0.5f).SetEase(Ease::OutBack).SetDelay(0.2f).
// Timing settings (delay, loops) belong before the first step; a tween already inside a
// sequence is controlled through its sequence.
#include <functional>

#include "platform/core/Routine.h"
#include "platform/tween/TweenCore.h"

namespace ss {

class TweenRef {
 public:
  TweenRef() = default;
  explicit TweenRef(TweenId id) : id_(id) {}

  TweenId id() const { return id_; }
  bool operator==(const TweenRef& o) const { return id_ == o.id_; }

  // Ends the tween now; complete = true first jumps to the end (calling on-complete).
  // on-kill runs either way. Nothing happens on a dead handle.
  void Kill(bool complete = false) const;
  // Jumps to the end value (for endless loops: the end of the next forward loop) and
  // completes, calling on-complete; auto-kill then removes it.
  void Complete() const;

  // Alive: not killed, not removed, target still there (a complete tween kept with
  // SetAutoKill(false) is still active).
  bool IsActive() const;
  // Active, not paused and not complete (a tween waiting out its delay is playing).
  bool IsPlaying() const;
  bool IsComplete() const;
  // Seconds since creation, delay included (a sequence's nested tweens count from their step).
  float Elapsed() const;
  // One loop, or delay plus all loops; −1 for endless.
  float Duration(bool includeLoopsAndDelay = false) const;
  int CompletedLoops() const;

 protected:
  detail::TweenCore* core() const;  // the live tween or null
  // The live tween if its timing may still change (not inside a sequence), else null.
  detail::TweenCore* timingCore(const char* what) const;
  detail::TweenCallbacks* callbacks() const;
  void SetPaused(bool paused) const;
  void DoRestart() const;

  TweenId id_;
};

template <class Self>
class TweenOps : public TweenRef {
 public:
  using TweenRef::TweenRef;

  // out-quad unless set (linear for sequences and punches); `overshoot` shapes back curves.
  Self& SetEase(Ease ease, float overshoot = kDefaultOvershoot) {
    if (auto* c = core()) {
      c->ease = ease;
      c->overshoot = overshoot;
    }
    return self();
  }
  // Seconds before the first loop; on-start runs when it is over.
  Self& SetDelay(float seconds) {
    if (auto* c = timingCore("SetDelay")) c->delay = seconds > 0 ? seconds : 0;
    return self();
  }
  // loops: a count, or −1 to loop until killed.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
    if (auto* c = timingCore("SetLoops")) {
      c->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
      c->loopType = type;
    }
    return self();
  }
  // true: advance by unscaled (real) frame time, so it runs while the game's time scale is 0.
  Self& SetUpdate(bool unscaledTime) {
    if (auto* c = core()) c->unscaledTime = unscaledTime;
    return self();
  }
  Self& SetTimeScale(float scale) {
    if (auto* c = core()) c->timeScale = scale;
    return self();
  }
  // false: a completed tween stays (IsComplete, restartable) until killed.
  Self& SetAutoKill(bool on) {
    if (auto* c = core()) c->autoKill = on;
    return self();
  }
  // The tween dies silently once `target` is destroyed, and Tweens::Kill(target) finds it.
  Self& SetTarget(const Object* target) {
    if (auto* c = core()) c->target = target ? target->objectId() : ObjectId{};
    return self();
  }
  // From a weak reference: one that is already gone ends the tween at its first step.
  template <class T>
  Self& SetTarget(const Ref<T>& target) {
    if (auto* c = core()) c->target = target.id();
    return self();
  }

  Self& OnStart(std::function<void()> fn) { return Set(&detail::TweenCallbacks::onStart, std::move(fn)); }
  Self& OnUpdate(std::function<void()> fn) { return Set(&detail::TweenCallbacks::onUpdate, std::move(fn)); }
  Self& OnStepComplete(std::function<void()> fn) {
    return Set(&detail::TweenCallbacks::onStepComplete, std::move(fn));
  }
  Self& OnComplete(std::function<void()> fn) { return Set(&detail::TweenCallbacks::onComplete, std::move(fn)); }
  Self& OnKill(std::function<void()> fn) { return Set(&detail::TweenCallbacks::onKill, std::move(fn)); }

  Self& Pause() {
    SetPaused(true);
    return self();
  }
  Self& Play() {
    SetPaused(false);
    return self();
  }
  // Back to the start values and playing from elapsed 0 (delay included).
  Self& Restart() {
    DoRestart();
    return self();
  }

 private:
  Self& self() { return static_cast<Self&>(*this); }
  Self& Set(std::function<void()> detail::TweenCallbacks::*which, std::function<void()> fn) {
    if (auto* cb = callbacks()) cb->*which = std::move(fn);
    return self();
  }
};

class Tween : public TweenOps<Tween> {
 public:
  using TweenOps::TweenOps;
  // The end value given is a change from the start value (taken when the tween starts).
  Tween& SetRelative(bool on = true);
};

class Sequence : public TweenOps<Sequence> {
 public:
  using TweenOps::TweenOps;
  operator Tween() const { return Tween(id_); }

  // Building, before the sequence's first step. Each added tween must be fresh (made
  // just before, not yet advanced); from then on the sequence owns and plays it.
  // A step's length is its tween's delay plus all its loops.
  Sequence& Append(const TweenRef& tween);                 // after everything so far
  Sequence& Join(const TweenRef& tween);                   // beside the last step or interval
  Sequence& Insert(float atSeconds, const TweenRef& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);                 // moves everything later
  // Runs each time the playhead passes it going forward.
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float atSeconds, std::function<void()> fn);

 private:
  void Add(double at, const TweenRef* tween, std::function<void()> fn, bool moveJoinPoint);
};

// For routines: co_await WaitForCompletion(tween) resumes once the tween has completed or
// stopped existing (killed, target gone), so a routine never waits forever on a dead
// tween. Like every condition it is checked after Update, so a tween completing at the
// tween step resumes its routine in the next frame.
WaitUntil WaitForCompletion(const TweenRef& tween);

}  // namespace ss
