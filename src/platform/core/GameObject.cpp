/*
 * Creates game objects, attaches their components, switches them on and off through the tree and
 * finds them by name or tag. The engine owns the objects, and each object owns its components.
 * Creation of a root, SetActive and a change of parent all lead to PropagateActive, which works
 * out the effective state from the parent's and runs Awake, OnEnable and OnDisable on a change.
 * Those callbacks run at once and may alter the same objects, so flags are set before each call
 * and checked again after it.
 */
#include "platform/core/GameObject.h"

#include <algorithm>
#include <array>
#include <cassert>

#include "platform/core/CallbackGuard.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace ss {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this) {}

// Parent, children and components are not copied here, and neither is the effective active state.
// The transform is built anew because it is bound to its own object; only its local pose is taken
// over.
GameObject::GameObject(const GameObject& src, CloneTag)
    : Object(src),
      engine_(src.engine_),
      name_(src.name_),
      tag_(src.tag_),
      layer_(src.layer_),
      activeSelf_(src.activeSelf_),
      transform_(*this) {
  transform_.localPosition_ = src.transform_.localPosition_;
  transform_.localRotation_ = src.transform_.localRotation_;
  transform_.localScale_ = src.transform_.localScale_;
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  Engine& engine = Engine::Get();
  auto owned = std::unique_ptr<GameObject>(new GameObject(engine, std::move(name)));
  GameObject* obj = owned.get();
  engine.Register(obj, std::move(owned));
  if (parent) {
    obj->transform_.SetParent(&parent->transform_, false);
  } else {
    obj->PropagateActive(true);
  }
  return obj;
}

GameObject* GameObject::parentObject() const {
  return transform_.parent() ? &transform_.parent()->gameObject() : nullptr;
}

void GameObject::SetLayerRecursively(int l) {
  layer_ = l;
  for (auto* c : transform_.children()) c->gameObject().SetLayerRecursively(l);
}

// Sets only the object's own flag. Switching on a child of an inactive parent gives false && true,
// so its effective state stays false and no callback runs until the parent is activated.
void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  GameObject* p = parentObject();
  PropagateActive(p ? p->activeInHierarchy_ : true);
}

void GameObject::OnParentChanged(bool wasRoot) {
  engine_->TreeChanged();
  bool isRoot = transform_.parent() == nullptr;
  if (wasRoot != isRoot) engine_->SetRoot(this, isRoot);
  GameObject* p = parentObject();
  PropagateActive(p ? p->activeInHierarchy_ : true);
}

void GameObject::PropagateActive(bool parentActive) {
  // A requested destroy forces this to false, so SetActive(true) cannot revive the object.
  bool now = parentActive && activeSelf_ && !destroyRequested_;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  engine_->TreeChanged();
  // Components may add or destroy components from these callbacks: walk by index
  // and only the ones that existed when the walk began.
  std::size_t n = components_.size();
  if (now) {
    // With three components and an Awake that attaches a fourth, n stays 3; Attach has already
    // woken the fourth, since activeInHierarchy_ is set by then.
    for (std::size_t i = 0; i < n && i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (!activeInHierarchy_) return;  // a callback deactivated us again
      if (c->destroyed_) continue;
      if (!c->awoken_) {
        c->awoken_ = true;
        Guarded("Awake", c, [c] { c->Awake(); });
      }
      // Awake may have disabled the component, deactivated the object or already led to OnEnable,
      // so all three are tested afterwards.
      if (c->enabled_ && !c->enabledCalled_ && activeInHierarchy_) {
        c->enabledCalled_ = true;
        engine_->QueueStart(c);
        Guarded("OnEnable", c, [c] { c->OnEnable(); });
      }
    }
  } else {
    for (std::size_t i = 0; i < n && i < components_.size(); ++i) {
      Component* c = components_[i].get();
      // Pairs each OnDisable with an earlier OnEnable; a component that was never enabled gets
      // neither.
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        Guarded("OnDisable", c, [c] { c->OnDisable(); });
      }
    }
    engine_->StopRoutinesOfObject(this);
  }
  // Children may be re-parented by callbacks; walk a snapshot, kept on the stack for the
  // few children most objects have, so switching a list card or a button (its icon and
  // label) on or off allocates nothing.
  constexpr std::size_t kInlineChildren = 16;
  const std::vector<Transform*>& live = transform_.children();
  const std::size_t count = live.size();
  std::array<Transform*, kInlineChildren> onStack;
  std::vector<Transform*> onHeap;
  Transform* const* snapshot = onStack.data();
  if (count <= kInlineChildren) {
    std::copy(live.begin(), live.end(), onStack.begin());
  } else {
    onHeap = live;
    snapshot = onHeap.data();
  }
  for (std::size_t i = 0; i < count; ++i) {
    Transform* child = snapshot[i];
    if (child->parent() != &transform_) continue;
    // Passes the current state, not the one computed at the top, because a callback may have
    // switched this object meanwhile.
    child->gameObject().PropagateActive(activeInHierarchy_);
  }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->owner_ = this;
  components_.push_back(std::move(component));
  engine_->RegisterComponent(c);
  engine_->TreeChanged();
  if (activeInHierarchy_) {
    c->awoken_ = true;
    Guarded("Awake", c, [c] { c->Awake(); });
    if (c->enabled_ && !c->enabledCalled_ && activeInHierarchy_ && !c->destroyed_) {
      c->enabledCalled_ = true;
      engine_->QueueStart(c);
      Guarded("OnEnable", c, [c] { c->OnEnable(); });
    }
  }
}

// Runs no callbacks: Awake waits until PropagateActive switches the object on.
void GameObject::AttachCopy(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->owner_ = this;
  components_.push_back(std::move(component));
  engine_->RegisterComponent(c);
}

// For "A/B/C", each active root named A is tried with the path "B/C" until one leads to an active
// object. Without a slash, objects at every depth are searched. Returns null when nothing matches.
GameObject* GameObject::Find(std::string_view nameOrPath) {
  Engine& e = Engine::Get();
  auto slash = nameOrPath.find('/');
  std::string_view first = nameOrPath.substr(0, slash);
  if (slash != std::string_view::npos) {
    for (auto* r : e.roots()) {
      if (r->name() != first || !r->activeInHierarchy()) continue;
      if (Transform* t = r->transform().Find(nameOrPath.substr(slash + 1)); t && t->gameObject().activeInHierarchy())
        return &t->gameObject();
    }
    return nullptr;
  }
  GameObject* found = nullptr;
  // The walk cannot stop early, so the test on found keeps the first match.
  e.ForEachObject([&](GameObject* o) {
    if (!found && o->activeInHierarchy_ && o->name_ == nameOrPath) found = o;
  });
  return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  Engine::Get().ForEachObject([&](GameObject* o) {
    if (!found && o->activeInHierarchy_ && o->tag_ == tag) found = o;
  });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  Engine::Get().ForEachObject([&](GameObject* o) {
    if (o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o);
  });
  return out;
}

}  // namespace ss
