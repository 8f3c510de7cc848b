#pragma once
// Trigger contacts and ray casts over the enabled colliders of the scene. Contacts are
// computed once per frame after LateUpdate (so tween and Update moves of this frame
// count); a pair whose shapes begin to overlap, with at least one trigger among them,
// calls OnTriggerEnter on every component of both objects. All pairs are tested (n²/2):
// scenes hold a few dozen colliders, and the lists are reused so a frame allocates nothing.
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"

namespace ss {

inline constexpr int kAllLayers = ~0;

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Collider* collider = nullptr;
};

class Physics : public EngineModule {
 public:
  // The nearest collider on the ray within maxDistance whose object's layer is in
  // layerMask (bit n = layer n); triggers count unless hitTriggers is off. A ray that
  // starts inside a shape hits it at distance 0.
  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit,
                      int layerMask = kAllLayers, bool hitTriggers = true);
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity()) {
    return Raycast(origin, direction, maxDistance, hit, kAllLayers, true);
  }

  void Add(Collider* c);
  void Remove(Collider* c);
  std::size_t colliderCount() const { return colliders_.size(); }
  // Pairs touching at the end of the last contact pass.
  std::size_t contactCount() const { return contacts_.size(); }

  ModuleRank rank() const override { return ModuleRank::Physics; }
  void OnLateFrame() override;
  void OnSceneUnloaded() override;

 private:
  struct PairKey {
    std::uint64_t a, b;  // object ids of the two colliders, a < b
    bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool operator==(const PairKey& o) const = default;
  };
  struct Enter {
    Ref<Collider> a, b;
  };
  static std::uint64_t Key(const Collider* c);
  bool Cast(Vector3 origin, Vector3 dir, float maxDistance, RaycastHit& hit, int layerMask, bool hitTriggers) const;
  static void Dispatch(const Ref<Collider>& self, const Ref<Collider>& other);

  std::vector<Ref<Collider>> colliders_;
  std::vector<Collider*> live_;     // this pass's resolved colliders
  std::vector<PairKey> contacts_;   // sorted, last pass
  std::vector<PairKey> next_;       // being built
  std::vector<Enter> enters_;
};

}  // namespace ss
