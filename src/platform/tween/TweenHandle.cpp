/*
 * Turns handle calls into operations on live tween cores. A handle stores just an id, so a call
 * looks its core up again through the TweenManager and falls back to a neutral result when nothing
 * is found. Playback control also passes through timingCore, which turns away nested tweens.
 * Sequence building checks that the timeline is still editable, then has the manager hand the
 * child over before the step is stored.
 */
#include "platform/tween/TweenHandle.h"

#include <limits>

#include "platform/log/Log.h"
#include "platform/tween/SequenceCore.h"
#include "platform/tween/TweenManager.h"

namespace ss {

detail::TweenCore* TweenRef::core() const {
  // Serial 0 marks a default-made handle, so it is dead without asking the manager. Don't keep the
  // returned pointer across frames: the manager frees killed cores when it compacts its list.
  if (id_.serial == 0) return nullptr;
  TweenManager* m = TweenManager::Find();
  return m ? m->Resolve(id_) : nullptr;
}

detail::TweenCore* TweenRef::timingCore(const char* what) const {
  detail::TweenCore* c = core();
  if (c && c->parent) {
    Log::Warning(std::string(what) + " on a tween inside a sequence is ignored; set it before adding the tween");
    return nullptr;
  }
  return c;
}

detail::TweenCallbacks* TweenRef::callbacks() const {
  detail::TweenCore* c = core();
  if (!c) return nullptr;
  if (!c->callbacks) c->callbacks = std::make_unique<detail::TweenCallbacks>();
  return c->callbacks.get();
}

void TweenRef::SetPaused(bool paused) const {
  if (auto* c = timingCore(paused ? "Pause" : "Play")) c->paused = paused;
}

void TweenRef::DoRestart() const {
  if (auto* c = timingCore("Restart")) c->Restart();
}

void TweenRef::Kill(bool complete) const {
  if (auto* c = timingCore("Kill")) c->Kill(complete);
}

void TweenRef::Complete() const {
  if (auto* c = timingCore("Complete")) c->Complete();
}

bool TweenRef::IsActive() const {
  detail::TweenCore* c = core();
  return c && !c->TargetGone();
}

bool TweenRef::IsPlaying() const {
  detail::TweenCore* c = core();
  if (!c || c->TargetGone() || c->complete) return false;
  // Pause is refused on a nested tween, so a pause that holds it up may be set on any enclosing
  // sequence.
  for (const detail::TweenCore* t = c; t; t = t->parent)
    if (t->paused) return false;
  return true;
}

bool TweenRef::IsComplete() const {
  detail::TweenCore* c = core();
  return c && c->complete;
}

float TweenRef::Elapsed() const {
  detail::TweenCore* c = core();
  return c ? static_cast<float>(c->elapsed) : 0.0f;
}

float TweenRef::Duration(bool includeLoopsAndDelay) const {
  detail::TweenCore* c = core();
  if (!c) return 0.0f;
  if (!includeLoopsAndDelay) return static_cast<float>(c->duration);
  // With delay 0.2, duration 0.5 and 3 loops this gives 1.7. A top-level endless tween gives
  // infinity, reported as -1.
  double length = c->parent ? c->NestedLength() : c->Length();
  return length == std::numeric_limits<double>::infinity() ? -1.0f : static_cast<float>(length);
}

int TweenRef::CompletedLoops() const {
  detail::TweenCore* c = core();
  return c ? static_cast<int>(c->completedLoops) : 0;
}

Tween& Tween::SetRelative(bool on) {
  detail::TweenCore* c = core();
  if (!c) return *this;
  if (c->started) {
    Log::Warning("SetRelative on a tween that has started is ignored; set it when creating the tween");
  } else if (!c->SetRelative(on)) {
    Log::Warning("SetRelative applies to value tweens, not sequences");
  }
  return *this;
}

// The sequence behind a handle while it may still be built, or null (with an error line
// naming what was left out once it has started playing).
static detail::SequenceCore* EditableSequence(detail::TweenCore* c, const char* what) {
  if (!c || !c->isSequence()) return nullptr;
  auto* seq = static_cast<detail::SequenceCore*>(c);
  // Elapsed is tested as well because a sequence waiting out its delay has advanced but is not yet
  // started.
  if (seq->started || seq->elapsed > 0) {
    Log::Error(std::string("a tween sequence cannot change after it has started playing; the ") + what +
               " was left out");
    return nullptr;
  }
  return seq;
}

void Sequence::Add(double at, const TweenRef* tween, std::function<void()> fn, bool moveJoinPoint) {
  auto* seq = EditableSequence(core(), "step");
  if (!seq) return;
  detail::TweenCore* child = nullptr;
  if (tween) {
    TweenManager* m = TweenManager::Find();
    child = m ? m->Resolve(tween->id()) : nullptr;
    if (!child) {
      Log::Warning("a tween added to a sequence no longer exists; the step was left out");
      return;
    }
    // Once Nest succeeds the manager no longer advances the child itself, so the step must be
    // stored right after; a refused child leaves the timeline untouched.
    if (!m->Nest(child, seq)) return;
  }
  seq->Add(at, child, std::move(fn));
  if (moveJoinPoint) seq->lastStart = at;
}

Sequence& Sequence::Append(const TweenRef& tween) {
  if (auto* c = core()) Add(c->duration, &tween, {}, true);
  return *this;
}

Sequence& Sequence::Join(const TweenRef& tween) {
  if (auto* c = core(); c && c->isSequence()) Add(static_cast<detail::SequenceCore*>(c)->lastStart, &tween, {}, false);
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, const TweenRef& tween) {
  // Negative times are clamped to the start of the sequence.
  Add(atSeconds > 0 ? atSeconds : 0, &tween, {}, true);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (seconds <= 0) return *this;
  auto* seq = EditableSequence(core(), "interval");
  if (!seq) return *this;
  // Taken before the duration grows: after 1 s of steps, a 0.5 s interval puts a following Join at
  // 1 and a following Append at 1.5.
  seq->lastStart = seq->duration;
  seq->duration += seconds;
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (seconds <= 0) return *this;
  auto* seq = EditableSequence(core(), "interval");
  if (!seq) return *this;
  seq->ShiftAll(seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (auto* c = core()) Add(c->duration, nullptr, std::move(fn), true);
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
  // The join point stays put, so a later Join still lines up with the last step rather than this
  // callback.
  Add(atSeconds > 0 ? atSeconds : 0, nullptr, std::move(fn), false);
  return *this;
}

WaitUntil WaitForCompletion(const TweenRef& tween) {
  TweenRef t = tween;
  // The handle is captured by value, so the caller's may go away. Both tests are needed: an
  // auto-killed tween turns inactive, while one kept after completion stays active.
  return WaitUntil([t] { return !t.IsActive() || t.IsComplete(); });
}

}  // namespace ss
