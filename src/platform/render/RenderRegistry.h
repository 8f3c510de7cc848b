#pragma once
// Lists of the renderers, cameras and lights that are active and enabled, kept by their
// OnEnable / OnDisable, so a frame walks only what can draw instead of every object.
#include <vector>

namespace ss {

// A component's place in its list. Copies (Instantiate) start unlisted: the copy joins
// when its own OnEnable runs.
struct RegistrySlot {
  int index = -1;
  RegistrySlot() = default;
  RegistrySlot(const RegistrySlot&) {}
  RegistrySlot& operator=(const RegistrySlot&) { return *this; }
};

// T provides `RegistrySlot registrySlot_` reachable by this template (friend).
template <class T>
class RenderRegistry {
 public:
  static const std::vector<T*>& items() { return list(); }
  static void Add(T* item) {
    if (item->registrySlot_.index >= 0) return;
    item->registrySlot_.index = static_cast<int>(list().size());
    list().push_back(item);
  }
  static void Remove(T* item) {
    int i = item->registrySlot_.index;
    if (i < 0) return;
    auto& l = list();
    T* last = l.back();
    l[static_cast<std::size_t>(i)] = last;
    last->registrySlot_.index = i;
    l.pop_back();
    item->registrySlot_.index = -1;
  }

 private:
  static std::vector<T*>& list() {
    static std::vector<T*> items;
    return items;
  }
};

}  // namespace ss
