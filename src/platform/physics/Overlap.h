#pragma once
// Shape tests shared by trigger contacts and ray casts. Touching counts as overlapping.
#include "platform/physics/Collider.h"

namespace ss::overlap {

bool SphereSphere(const WorldSphere& a, const WorldSphere& b);
bool SphereBox(const WorldSphere& s, const WorldBox& b);
// Separating-axis test over the 15 candidate axes of two oriented boxes.
bool BoxBox(const WorldBox& a, const WorldBox& b);
bool Colliders(const Collider& a, const Collider& b);

// Distance along a unit direction to the first surface point, or a negative value for a
// miss. A ray starting inside a shape hits at distance 0 (at its origin).
float RaySphere(Vector3 origin, Vector3 dir, const WorldSphere& s, Vector3& normal);
float RayBox(Vector3 origin, Vector3 dir, const WorldBox& b, Vector3& normal);

}  // namespace ss::overlap
