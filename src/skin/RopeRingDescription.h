#pragma once
#include <cstdint>

#include "platform/math/Vector.h"

namespace ss {

// One joint of the rope: where the tube enters, crosses and leaves a skeleton point,
// which way it faces there and how far along the rope each of those places lies.
struct RopeRingDescription {
  float inDistanceFromRoot = 0;
  float middleDistanceFromRoot = 0;
  float outDistanceFromRoot = 0;
  Vector3 bonePosition;
  Vector3 inPosition;
  Vector3 middlePosition;
  Vector3 outPosition;
  Vector3 sideVector;
  Vector3 inSideVector;
  Vector3 outSideVector;
  Vector3 inForward;
  Vector3 middleForward;
  Vector3 outForward;
  // Neighbours in the owning RopeDescription's list; they point into that list, so they
  // are only valid while the description is not rebuilt.
  RopeRingDescription* previous = nullptr;
  RopeRingDescription* next = nullptr;
  std::int32_t boneIndex = 0;
  std::int32_t ringIndex = 0;

  // The copy a cap ring is built from. The out distance, the middle and out side vectors,
  // the links and the ring index stay at their defaults on purpose: a zero side vector
  // collapses a circular cap ring to a point, and distance 0 puts its u at the start.
  RopeRingDescription Clone() const {
    RopeRingDescription c;
    c.bonePosition = bonePosition;
    c.inPosition = inPosition;
    c.middlePosition = middlePosition;
    c.outPosition = outPosition;
    c.inForward = inForward;
    c.middleForward = middleForward;
    c.outForward = outForward;
    c.boneIndex = boneIndex;
    c.inDistanceFromRoot = inDistanceFromRoot;
    c.middleDistanceFromRoot = middleDistanceFromRoot;
    c.inSideVector = inSideVector;
    return c;
  }
};

}  // namespace ss
