#pragma once
// Game logic lives in components on scene objects. Lifecycle callbacks are called by the
// engine in the frame order of Engine::tick.
#include <functional>
#include <memory>

#include "platform/core/Object.h"

namespace ss {

class GameObject;
class Transform;
class Collider;
class Routine;
class RoutineHandle;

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
  std::size_t listIndex_ = 0;  // slot in the engine's update list
};

}  // namespace ss

// Put in the body of every concrete component class.
#define SS_COMPONENT(Class)                                                                       \
 public:                                                                                          \
  const char* typeName() const override { return #Class; }                                        \
  std::unique_ptr<::ss::Component> Clone() const override { return std::make_unique<Class>(*this); } \
                                                                                                  \
 private:
