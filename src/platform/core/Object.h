#pragma once
// Every scene object and component is an Object with an id made of a slot index and a
// generation. Ref<T> holds that id, never a pointer, so a reference to something that
// was destroyed reads as gone instead of dangling.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace ss {

struct ObjectId {
  std::uint32_t index = 0;  // 0 is "none"
  std::uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
};

class Object {
 public:
  virtual ~Object();
  ObjectId objectId() const { return id_; }
  // Rough runtime type name, for logs and reports.
  virtual const char* typeName() const = 0;

 protected:
  Object();
  // Copies take a fresh id (or the one reserved for them while a tree is being copied).
  Object(const Object&);
  Object& operator=(const Object&) { return *this; }

 private:
  friend class ObjectRegistry;
  ObjectId id_;
};

namespace detail {
struct RegistrySlot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};
// The registry's slots as last grown, read by the inline Resolve: every Ref::get goes
// through it, many times a frame.
inline RegistrySlot* gRegistrySlots = nullptr;
inline std::size_t gRegistrySlotCount = 0;
}  // namespace detail

// Slot map from ids to live objects.
class ObjectRegistry {
 public:
  static Object* Resolve(ObjectId id) {
    if (id.index == 0 || id.index >= detail::gRegistrySlotCount) return nullptr;
    const detail::RegistrySlot& s = detail::gRegistrySlots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
  }
  static ObjectId Allocate(Object* object);
  static void Release(ObjectId id);
  static std::size_t LiveCount();

  // While a tree is being copied, references into the original tree are re-pointed to
  // their copies: copies take reserved ids and Ref copy-construction consults the map.
  struct CopyScope {
    std::unordered_map<std::uint32_t, ObjectId> remap;  // original slot -> copy id
    std::vector<ObjectId> order;                          // reserved ids, in copy order
    std::size_t next = 0;
  };
  static CopyScope* activeCopy();
  static void SetActiveCopy(CopyScope* scope);
  static ObjectId Reserve();
  static void Bind(ObjectId id, Object* object);
  static ObjectId Remap(ObjectId id);
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : id_(object ? object->objectId() : ObjectId{}) {}
  Ref(const Ref& other) : id_(ObjectRegistry::Remap(other.id_)) {}
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}
  Ref& operator=(const Ref& other) = default;
  Ref& operator=(T* object) {
    id_ = object ? object->objectId() : ObjectId{};
    return *this;
  }

  T* get() const { return id_.index ? static_cast<T*>(ObjectRegistry::Resolve(id_)) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  // True if this ever pointed at something (even if it is gone now).
  bool assigned() const { return id_.index != 0; }
  ObjectId id() const { return id_; }
  void reset() { id_ = {}; }
  bool operator==(const Ref& o) const { return id_ == o.id_; }
  bool operator==(const T* o) const { return get() == o; }

 private:
  ObjectId id_;
};

}  // namespace ss
