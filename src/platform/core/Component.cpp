/*
 * Implements the part of a component that game code calls, mostly by handing work to the engine.
 * Enabling and update listing go through the owner's engine, while timers and routines use the
 * current one from Engine::Get.
 */
#include "platform/core/Component.h"

#include "platform/core/CallbackGuard.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

namespace ss {

namespace detail {
std::uint32_t NextComponentTypeId() {
  static std::uint32_t last = 0;  // types get their ids on the main thread
  // Incremented before returning, so the first id is 1 and 0 stays free to mean not attached.
  return ++last;
}
}  // namespace detail

// Only the enabled setting is copied; owner, lifecycle flags and list slots keep their defaults,
// so the copy starts its own life.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (owner_) owner_->engine_->TreeChanged();
  if (!owner_ || !owner_->activeInHierarchy() || destroyed_) return;
  // enabledCalled_ keeps OnEnable and OnDisable strictly paired. It changes before the callback
  // runs, so a nested SetEnabled sees the new state.
  if (on && !enabledCalled_) {
    enabledCalled_ = true;
    // QueueStart ignores a component that has already started or is queued, so enabling again
    // never repeats Start.
    owner_->engine_->QueueStart(this);
    Guarded("OnEnable", this, [this] { OnEnable(); });
  } else if (!on && enabledCalled_) {
    enabledCalled_ = false;
    Guarded("OnDisable", this, [this] { OnDisable(); });
  }
}

void Component::Invoke(std::function<void()> fn, float delay) {
  Engine::Get().AddTimer(this, std::move(fn), delay, 0, false);
}

void Component::InvokeRepeating(std::function<void()> fn, float delay, float period) {
  Engine::Get().AddTimer(this, std::move(fn), delay, period, true);
}

void Component::CancelInvoke() { Engine::Get().CancelTimers(this); }
bool Component::IsInvoking() const { return Engine::Get().HasTimers(this); }

RoutineHandle Component::StartCoroutine(Routine routine) {
  // Checks the object, not enabled_, so a disabled component on an active object can still start
  // routines.
  if (!owner_ || !owner_->activeInHierarchy()) {
    Log::Error(std::string("cannot start a routine on ") + typeName() + ": its object is inactive");
    return {};
  }
  return Engine::Get().StartRoutine(this, std::move(routine));
}

void Component::StopUpdates() {
  if (owner_) owner_->engine_->UnlistUpdate(this);
}

void Component::StopCoroutine(const RoutineHandle& handle) { Engine::Get().StopRoutine(handle); }
void Component::StopAllCoroutines() { Engine::Get().StopRoutines(this); }

}  // namespace ss
