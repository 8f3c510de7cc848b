#pragma once
// Game logic lives in components on scene objects. Lifecycle callbacks are called by the
// engine in the frame order of Engine::tick.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

#include "platform/core/Object.h"

namespace ss {

class GameObject;
class Transform;
class Collider;
class Routine;
class RoutineHandle;

// The per-frame hooks a component type overrides: the engine walks a component for
// Update and LateUpdate only when its type has them (SS_COMPONENT works this out).
enum FrameHooks : std::uint8_t { kUpdateHook = 1, kLateUpdateHook = 2 };

namespace detail {
std::uint32_t NextComponentTypeId();
}  // namespace detail

// A small id per concrete component type, given on first use (1, 2, ...): lookups compare
// it instead of casting.
template <class T>
std::uint32_t ComponentTypeId() {
  static const std::uint32_t id = detail::NextComponentTypeId();
  return id;
}

class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return owner_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled and on an object active in the hierarchy.
  bool isActiveAndEnabled() const;
  bool destroyRequested() const { return destroyRequested_; }

  // Timers on scaled time. A repeating timer that fell behind (a long frame) runs once
  // for every period that is due, in order.
  void Invoke(std::function<void()> fn, float delay);
  void InvokeRepeating(std::function<void()> fn, float delay, float period);
  void CancelInvoke();
  bool IsInvoking() const;

  // The routine's first step runs at once; it stops when this component's object is
  // destroyed or deactivated, or when stopped by handle.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(const RoutineHandle& handle);
  void StopAllCoroutines();

  // Used by Instantiate; SS_COMPONENT defines it.
  virtual std::unique_ptr<Component> Clone() const = 0;
  // SS_COMPONENT defines both: the concrete type's id and the frame hooks it overrides.
  virtual std::uint32_t componentTypeId() const = 0;
  virtual std::uint8_t frameHooks() const { return kUpdateHook | kLateUpdateHook; }
  // The concrete type's id once attached (0 before).
  std::uint32_t typeId() const { return typeId_; }

 protected:
  Component() = default;
  Component(const Component& other);
  Component& operator=(const Component&) = delete;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider* /*other*/) {}

  // Update is not called again for this component, for good (a drop that has come to
  // rest): it leaves the engine's update walk, which then costs nothing for it. For good,
  // since rejoining would put it out of the walk's creation order.
  void StopUpdates();

 private:
  friend class GameObject;
  friend class Engine;
  friend class Physics;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool destroyRequested_ = false;
  bool destroyed_ = false;
  bool startQueued_ = false;  // in the engine's start queue
  std::uint32_t typeId_ = 0;
  // Slots in the engine's lists: every component, those walked for Update and for
  // LateUpdate (kUnlisted when not in one).
  static constexpr std::size_t kUnlisted = static_cast<std::size_t>(-1);
  std::size_t listIndex_ = 0;
  std::size_t updateIndex_ = kUnlisted;
  std::size_t lateIndex_ = kUnlisted;
};

}  // namespace ss

// Put in the body of every concrete component class.
// A hook the class (or a base below Component) overrides names its own class in its
// member pointer type; one it does not override still names Component.
#define SS_COMPONENT(Class)                                                                       \
 public:                                                                                          \
  const char* typeName() const override { return #Class; }                                        \
  std::unique_ptr<::ss::Component> Clone() const override { return std::make_unique<Class>(*this); } \
  std::uint32_t componentTypeId() const override { return ::ss::ComponentTypeId<Class>(); }       \
  std::uint8_t frameHooks() const override {                                                      \
    return static_cast<std::uint8_t>(                                                             \
        (std::is_same_v<decltype(&Class::Update), void (::ss::Component::*)()> ? 0 : ::ss::kUpdateHook) | \
        (std::is_same_v<decltype(&Class::LateUpdate), void (::ss::Component::*)()> ? 0                \
                                                                                 : ::ss::kLateUpdateHook)); \
  }                                                                                               \
                                                                                                  \
 private:
