#pragma once
// Scene objects: a name, tag, layer, own active flag, a Transform and components.
// Objects are owned by the engine; everything else refers to them through Ref<>.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace ss {

class Engine;

namespace detail {
// For a base class or interface T: whether each concrete component type is a T, worked out
// by one cast the first time a component of that type is asked, by type id.
template <class T>
bool TypeIsA(const Component* c) {
  static std::vector<std::uint8_t> known;  // by type id: 0 not asked yet, 1 is a T, 2 is not
  const std::uint32_t id = c->typeId();
  if (id >= known.size()) known.resize(id + 1, 0);
  if (known[id] == 0) known[id] = dynamic_cast<const T*>(c) ? 1 : 2;
  return known[id] == 1;
}
}  // namespace detail

// The component as a T, or null: a final component type is told by its id alone, a base
// class or interface by its type's cached answer, so lookups cast only what they return.
template <class T>
T* ComponentAs(Component* c) {
  if constexpr (std::is_same_v<T, Component>) {
    return c;
  } else if constexpr (std::is_base_of_v<Component, T> && std::is_final_v<T>) {
    return c->typeId() == ComponentTypeId<std::remove_cv_t<T>>() ? static_cast<T*>(c) : nullptr;
  } else if constexpr (std::is_base_of_v<Component, T>) {
    return detail::TypeIsA<T>(c) ? static_cast<T*>(c) : nullptr;
  } else {
    return detail::TypeIsA<T>(c) ? dynamic_cast<T*>(c) : nullptr;
  }
}

class GameObject final : public Object {
 public:
  // Creates an active object in the current engine's scene (under `parent` if given,
  // keeping local values zero).
  static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);
  ~GameObject() override;
  const char* typeName() const override { return "GameObject"; }

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void SetLayer(int l) { layer_ = l; }
  // Sets the layer of this object and every descendant.
  void SetLayerRecursively(int l);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  GameObject* parentObject() const;
  // The engine that owns the object (not necessarily the current one).
  Engine& engine() const { return *engine_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (T* t = ComponentAs<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (T* t = ComponentAs<T>(c.get())) out.push_back(t);
    return out;
  }
  // Depth-first, this object first; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* child : transform_.children())
      if (auto* t = child->gameObject().template GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parentObject())
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  bool destroyRequested() const { return destroyRequested_; }
  bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }

  // Lookup among active objects of the scene.
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

 private:
  friend class Engine;
  friend class Component;
  friend class Transform;
  friend GameObject* CloneTree(const GameObject&, Transform*);
  friend void ActivateCopy(GameObject* copy);
  GameObject(Engine& engine, std::string name);
  struct CloneTag {};
  GameObject(const GameObject& src, CloneTag);

  void Attach(std::unique_ptr<Component> component);
  void AttachCopy(std::unique_ptr<Component> component);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (T* t = ComponentAs<T>(c.get())) out.push_back(t);
    for (auto* child : transform_.children()) child->gameObject().template CollectInChildren<T>(out, includeInactive);
  }
  // Recomputes activeInHierarchy below a change and runs Awake / OnEnable / OnDisable.
  void PropagateActive(bool parentActive);
  // Keeps the engine's root list and the active state in step with a new parent.
  void OnParentChanged(bool wasRoot);

  Engine* engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyRequested_ = false;
  bool dontDestroyOnLoad_ = false;
  std::size_t engineIndex_ = 0;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace ss
