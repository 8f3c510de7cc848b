#include "meta/sitOnCream.h"

#include <limits>

#include "core/CreamDispenser.h"
#include "platform/physics/Physics.h"

namespace ss {

void sitOnCream::Awake() {
  Transform& root = transform();
  for (int i = 0; i < root.childCount(); ++i) {
    Transform& piece = *root.GetChild(i);
    const Vector3 at = piece.position();
    RaycastHit hit;
    // Only the cream's layer, solid shapes: a falling particle or a tap is no seat.
    if (!Physics::Raycast(at + Vector3(0, kCastHeight, 0), Vector3::down(), std::numeric_limits<float>::infinity(), hit,
                          1 << CreamDispenser::kStrandLayer, false))
      continue;
    const float up = static_cast<std::size_t>(i) < lift.size() ? lift[static_cast<std::size_t>(i)] : 0.0f;
    piece.SetPosition({at.x, hit.point.y + up, at.z});
  }
}

}  // namespace ss
