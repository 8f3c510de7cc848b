#pragma once
// Lists of the renderers, cameras and lights that are active and enabled, kept by their
// OnEnable / OnDisable, so a frame walks only what can draw instead of every object. Each
// engine's render module holds its own lists; a component's place in one is a
// registration, so it leaves exactly the list it joined, and nothing when that list (its
// engine) is gone.
#include <vector>

#include "platform/core/Registration.h"

namespace ss {

// A component's place in its list. Copies (Instantiate) start unlisted: the copy joins
// when its own OnEnable runs.
struct RegistrySlot {
  int index = -1;
  Registration listing;
  RegistrySlot() = default;
  RegistrySlot(const RegistrySlot&) {}
  RegistrySlot& operator=(const RegistrySlot&) { return *this; }
  // Out of the list it joined (OnDisable, the destructor).
  void Leave() { listing.Reset(); }
};

// T provides `RegistrySlot registrySlot_` reachable by this template (friend).
template <class T>
class RenderRegistry {
 public:
  RenderRegistry() = default;
  RenderRegistry(const RenderRegistry&) = delete;
  RenderRegistry& operator=(const RenderRegistry&) = delete;

  // In the order they joined, but for the swap a removal makes.
  const std::vector<T*>& items() const { return items_; }
  void Add(T* item) {
    RegistrySlot& slot = item->registrySlot_;
    if (slot.listing.active()) return;
    slot.index = static_cast<int>(items_.size());
    items_.push_back(item);
    slot.listing = token_.Issue([this, item] { Remove(item); });
  }

 private:
  void Remove(T* item) {
    const int i = item->registrySlot_.index;
    if (i < 0) return;
    T* last = items_.back();
    items_[static_cast<std::size_t>(i)] = last;
    last->registrySlot_.index = i;
    items_.pop_back();
    item->registrySlot_.index = -1;
  }

  std::vector<T*> items_;
  // Last member: expires first, so a component leaving after its list ended does nothing.
  RegistrationToken token_;
};

}  // namespace ss
