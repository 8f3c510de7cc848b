#pragma once
// Null-tolerant access to the controller's scene references: a field the scene left
// empty, or an index past a list, reads as no object, and acting on no object does
// nothing.
#include <cstddef>
#include <vector>

#include "platform/core/GameObject.h"

namespace ss::scene {

inline void SetActive(GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

inline bool ActiveSelf(GameObject* go) { return go && go->activeSelf(); }

inline GameObject* Child(GameObject* go, int i) {
  if (!go || i < 0 || i >= go->transform().childCount()) return nullptr;
  return &go->transform().GetChild(i)->gameObject();
}

inline GameObject* Parent(GameObject* go) { return go ? go->parentObject() : nullptr; }

template <class T>
T* Get(GameObject* go) {
  return go ? go->GetComponent<T>() : nullptr;
}

template <class T>
T* At(const std::vector<Ref<T>>& list, std::size_t i) {
  return i < list.size() ? list[i].get() : nullptr;
}

}  // namespace ss::scene
