#include "platform/tween/TweenManager.h"

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/tween/SequenceCore.h"

namespace ss {
namespace {
// Unique per run across every engine, so a handle can never name a later tween.
std::uint32_t gNextSerial = 1;
}  // namespace

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;  // tweens die with the engine, without callbacks

TweenManager& TweenManager::Get() { return Engine::Get().module<TweenManager>(); }

TweenManager* TweenManager::Find() {
  Engine* e = Engine::current();
  return e ? e->findModule<TweenManager>() : nullptr;
}

void TweenManager::Register(std::unique_ptr<detail::TweenCore> core) {
  std::uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
    // Room for every slot to come free, so releasing ended tweens during a step never
    // has to grow the list.
    free_.reserve(slots_.size());
  }
  std::uint32_t serial = gNextSerial++;
  if (gNextSerial == 0) gNextSerial = 1;
  core->id = {slot, serial};
  active_.push_back(core.get());
  slots_[slot].core = std::move(core);
  slots_[slot].serial = serial;
}

detail::TweenCore* TweenManager::Resolve(TweenId id) const {
  if (id.serial == 0 || id.slot >= slots_.size()) return nullptr;
  const Slot& s = slots_[id.slot];
  if (s.serial != id.serial || !s.core || s.core->killed) return nullptr;
  // A tween nested in a killed sequence is as dead as the sequence.
  return s.core->halted() ? nullptr : s.core.get();
}

void TweenManager::OnTweens() {
  Engine& e = Engine::Get();
  Advance(e.deltaTime(), e.unscaledDeltaTime());
}

void TweenManager::Advance(float deltaTime, float unscaledDeltaTime) {
  // Tweens created by callbacks during the walk are appended and wait for the next step.
  const std::size_t n = active_.size();
  walking_ = true;
  for (std::size_t i = 0; i < n; ++i) {
    detail::TweenCore* t = active_[i];
    if (t->killed || t->parent) {
      dirty_ = true;  // killed through a handle, or handed to a sequence, since the last step
      continue;
    }
    if (t->paused || t->complete) continue;
    if (t->TargetGone()) {
      t->KillSilently();
      dirty_ = true;
      continue;
    }
    t->Advance(t->unscaledTime ? unscaledDeltaTime : deltaTime);
    if (t->killed) dirty_ = true;
  }
  walking_ = false;
  if (dirty_) Compact();
}

void TweenManager::Compact() {
  if (walking_) return;  // never while the list is walked; the walk compacts when done
  dirty_ = false;
  // First drop tweens now played by a sequence, while every entry is still valid:
  // releasing a killed sequence below frees its nested tweens.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < active_.size(); ++i)
    if (!active_[i]->parent) active_[kept++] = active_[i];
  active_.resize(kept);
  kept = 0;
  for (std::size_t i = 0; i < active_.size(); ++i) {
    detail::TweenCore* t = active_[i];
    if (t->killed) {
      Release(t);
      continue;
    }
    active_[kept++] = t;
  }
  active_.resize(kept);
}

void TweenManager::Release(detail::TweenCore* core) {
  if (core->isSequence()) {
    for (auto& item : static_cast<detail::SequenceCore*>(core)->items())
      if (item.tween) Release(item.tween);
  }
  std::uint32_t slot = core->id.slot;
  slots_[slot].serial = 0;
  free_.push_back(slot);
  slots_[slot].core.reset();  // last: `core` points into it
}

bool TweenManager::Nest(detail::TweenCore* child, detail::TweenCore* sequence) {
  if (!child || !sequence) return false;
  if (child == sequence) {
    Log::Error("a tween sequence cannot contain itself; the step was left out");
    return false;
  }
  for (const detail::TweenCore* p = sequence; p; p = p->parent)
    if (p == child) {
      Log::Error("a tween sequence cannot contain a sequence it belongs to; the step was left out");
      return false;
    }
  if (child->parent || child->started || child->elapsed > 0 || child->complete) {
    Log::Error("only a tween that has not started yet can be added to a sequence; create it just before adding it");
    return false;
  }
  if (child->loops < 0) {
    Log::Warning("an endless tween inside a sequence plays one loop; give it a loop count");
    child->loops = 1;
  }
  child->parent = sequence;
  dirty_ = true;
  return true;
}

bool TweenManager::Matches(const detail::TweenCore& t, const Object* target, bool withComponents) {
  if (t.target.index == 0) return false;
  if (t.target == target->objectId()) return true;
  if (!withComponents) return false;
  auto* c = dynamic_cast<Component*>(ObjectRegistry::Resolve(t.target));
  return c && c->gameObject() == target;
}

int TweenManager::Kill(const Object* target, bool complete, bool withComponents) {
  if (!target) return 0;
  int count = 0;
  // By index over the tweens that exist now: a kill callback may create new ones.
  for (std::size_t i = 0, n = active_.size(); i < n; ++i) {
    detail::TweenCore* t = active_[i];
    if (t->killed || t->parent || !Matches(*t, target, withComponents)) continue;
    t->Kill(complete);
    ++count;
    dirty_ = true;
  }
  return count;
}

int TweenManager::KillAll(bool complete) {
  int count = 0;
  for (std::size_t i = 0, n = active_.size(); i < n; ++i) {
    detail::TweenCore* t = active_[i];
    if (t->killed || t->parent) continue;
    t->Kill(complete);
    ++count;
    dirty_ = true;
  }
  return count;
}

int TweenManager::Complete(const Object* target) {
  if (!target) return 0;
  int count = 0;
  for (std::size_t i = 0, n = active_.size(); i < n; ++i) {
    detail::TweenCore* t = active_[i];
    if (t->killed || t->parent || t->complete || !Matches(*t, target, true)) continue;
    t->Complete();
    ++count;
    if (t->killed) dirty_ = true;
  }
  return count;
}

bool TweenManager::IsTweening(const Object* target) const {
  if (!target) return false;
  for (const detail::TweenCore* t : active_)
    if (!t->killed && !t->parent && !t->complete && !t->paused && Matches(*t, target, true)) return true;
  return false;
}

std::size_t TweenManager::activeCount() const {
  std::size_t n = 0;
  for (const detail::TweenCore* t : active_)
    if (!t->killed && !t->parent) ++n;
  return n;
}

void TweenManager::OnSceneUnloaded() {
  // The old scene's objects are gone: let go of their tweens (and what their callbacks
  // hold) now rather than at the next step.
  for (detail::TweenCore* t : active_)
    if (!t->killed && !t->parent && t->TargetGone()) {
      t->KillSilently();
      dirty_ = true;
    }
  if (dirty_) Compact();
}

}  // namespace ss
