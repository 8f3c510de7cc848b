#include "skin/RopeDescriber.h"

#include <stdexcept>

#include "platform/math/Quaternion.h"

namespace ss {

namespace {
// The bend arc radius in world units. It is a constant of the look, not of the tube's
// thickness: thin and thick strands round their corners alike.
constexpr float kArcRadius = 1.0f;

// Normalising with one reciprocal instead of three divisions: the rope runs this for
// every skeleton point of every build. Same zero threshold as Vector3::normalized.
inline Vector3 Unit(Vector3 v) {
  float m = v.magnitude();
  return m > kNormalizeEpsilon ? v * (1.0f / m) : Vector3();
}

// v turned by the shortest arc from unit a to unit b. With w = a × b and c = a · b the
// turn is v c + w × v + w (w · v) / (1 + c): the same rotation as the angle–axis form,
// without the arc cosine, sine and cosine it would cost at every skeleton point.
Vector3 TurnByShortestArc(Vector3 a, Vector3 b, Vector3 v) {
  if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return v;
  const float c = Vector3::Dot(a, b);
  if (c < -0.99999f) return Quaternion::FromToRotation(a, b) * v;  // reversal: any half turn
  const Vector3 w = Vector3::Cross(a, b);
  return v * c + Vector3::Cross(w, v) + w * (Vector3::Dot(w, v) / (1.0f + c));
}


// Carries the side vector along the skeleton one point at a time, turning it with the
// rope at every joint so it never twists.
class SideVectorCarrier {
 public:
  // The first side vector: a far point in the object's (1, 1, 1) direction, dropped onto
  // the plane across the first segment.
  Vector3 Start(std::span<const Vector3> skeleton, const Matrix4x4& localToWorld) {
    const Vector3 d = (skeleton[1] - skeleton[0]).normalized();
    Vector3 far = skeleton[0] + localToWorld.MultiplyVector(Vector3::one()) * 100.0f;
    Vector3 onPlane = far - d * Vector3::Dot(far - skeleton[0], d);
    incoming_ = d;
    return (onPlane - skeleton[0]).normalized().normalized();
  }
  // The side vector of point i (from 1) given that of point i − 1; the last point keeps
  // the one before it.
  Vector3 Next(std::span<const Vector3> skeleton, std::size_t i, Vector3 previous) {
    if (i + 1 == skeleton.size()) return previous;
    const Vector3 outgoing = Unit(skeleton[i + 1] - skeleton[i]);
    const Vector3 side = Unit(TurnByShortestArc(incoming_, outgoing, previous));
    incoming_ = outgoing;
    return side;
  }

 private:
  Vector3 incoming_;  // direction of the segment that enters the current point
};
}  // namespace

RopeDescriber::RopeDescriber() = default;

const std::vector<Vector3>& RopeDescriber::CalculateSideVectors(std::span<const Vector3> skeleton,
                                                                const Matrix4x4& localToWorld) {
  _sideVectors.clear();
  if (skeleton.size() < 2) throw std::invalid_argument("invalid skeleton : too few rings.");
  const std::size_t n = skeleton.size();
  _sideVectors.resize(n);
  SideVectorCarrier carrier;
  _sideVectors[0] = carrier.Start(skeleton, localToWorld);
  for (std::size_t i = 1; i < n; ++i) _sideVectors[i] = carrier.Next(skeleton, i, _sideVectors[i - 1]);
  return _sideVectors;
}

RopeDescription& RopeDescriber::BuildRopeDescription(std::span<const Vector3> skeleton, const Matrix4x4& localToWorld,
                                                     bool capHead, bool capTail,
                                                     std::vector<SkinDebugLine>* debugLines) {
  _sideVectors.clear();
  if (skeleton.size() < 2) throw std::invalid_argument("invalid skeleton : too few rings.");
  RopeDescription& rope = _description;
  std::vector<RopeRingDescription>& list = rope.RingDescriptions;
  const std::size_t count = skeleton.size();
  // Entries link by address, so the list is sized once, caps included, and nothing moves
  // afterwards; the head cap takes slot 0 up front instead of being inserted in front of
  // everything at the end. Entries left from the last build are overwritten field by
  // field rather than cleared and constructed again.
  const std::size_t first = capHead ? 1 : 0;
  const std::size_t last = first + count - 1;
  list.resize(count + (capHead ? 1 : 0) + (capTail ? 1 : 0));
  _sideVectors.resize(count);
  Vector3* side = _sideVectors.data();
  SideVectorCarrier carrier;
  side[0] = carrier.Start(skeleton, localToWorld);

  // 6. Forward directions. The way from one entry's out-position to the next one's
  // in-position is the first's out-forward and the second's in-forward alike, so each
  // link is normalised once. An entry's forwards need the next entry's final positions,
  // so they are set one entry behind the sweep below.
  Vector3 link;  // from the previous entry's out-position to this entry's in-position
  auto setForwards = [&](std::size_t k) {
    RopeRingDescription& e = list[k];
    Vector3 nextLink = k == last ? Vector3() : Unit(e.next->inPosition - e.outPosition);
    if (k == first) {
      e.inForward = e.middleForward = e.outForward = nextLink;
    } else if (k == last) {
      e.inForward = e.middleForward = e.outForward = link;
    } else {
      e.outForward = nextLink;
      e.inForward = link;
      e.middleForward = Unit(e.outPosition - e.inPosition);
      // A straight joint has no span of its own: it faces where the rope goes next.
      // (They are normalised already: "normalises to zero" is "is zero".)
      if (e.inForward.sqrMagnitude() == 0.0f) e.inForward = e.outForward;
      if (e.middleForward.sqrMagnitude() == 0.0f) e.middleForward = e.outForward;
    }
    link = nextLink;
  };

  // Side vectors and passes 1 to 6 (entries, side vectors, joint positions, distances,
  // order fix, forwards) run in one sweep: each needs only the entry itself and its
  // neighbours, so the list is walked once instead of six times. The distance of an
  // entry is measured to the previous entry's out-position as it was before that entry's
  // exchange.
  float total = 0;
  Vector3 previousOutBeforeExchange;
  for (std::size_t i = 0; i < count; ++i) {
    // Each side vector is turned from the one before, a chain of dependent steps that
    // would leave the processor waiting; stepping it one point ahead of the entry being
    // filled lets the entry's own work run alongside.
    if (i + 1 < count) side[i + 1] = carrier.Next(skeleton, i + 1, side[i]);
    RopeRingDescription& e = list[first + i];
    e.boneIndex = static_cast<std::int32_t>(i);
    e.ringIndex = static_cast<std::int32_t>(i);
    e.bonePosition = skeleton[i];
    e.outSideVector = side[i];
    e.next = nullptr;
    e.previous = nullptr;
    if (i > 0) {
      e.previous = &list[first + i - 1];
      e.previous->next = &e;
    }

    if (i == 0 || i + 1 == count) {
      e.sideVector = e.inSideVector = e.outSideVector;
      e.inPosition = e.middlePosition = e.outPosition = e.bonePosition;
    } else {
      // Side vectors are unit (or zero) already, so their sum needs the only normalising.
      e.inSideVector = e.previous->outSideVector;
      e.sideVector = Unit(e.previous->outSideVector + e.outSideVector);
      // cos of the angle α between the entry side vector and the middle one (1 when
      // either is zero, the angle being 0 then), without going through degrees and back.
      float denom = std::sqrt(e.inSideVector.sqrMagnitude() * e.sideVector.sqrMagnitude());
      float cosAlpha = denom < kAngleSqrEpsilon
                           ? 1.0f
                           : Mathf::Clamp(Vector3::Dot(e.inSideVector, e.sideVector) / denom, -1.0f, 1.0f);
      Vector3 pivot = e.bonePosition - e.sideVector * (kArcRadius / cosAlpha);
      e.middlePosition = pivot + e.sideVector * kArcRadius;
      e.inPosition = pivot + e.inSideVector * kArcRadius;
      e.outPosition = pivot + e.outSideVector * kArcRadius;
    }

    float lead = i == 0 ? 0.0f : (e.inPosition - previousOutBeforeExchange).magnitude();
    e.inDistanceFromRoot = total + lead;
    e.middleDistanceFromRoot = e.inDistanceFromRoot + (e.middlePosition - e.inPosition).magnitude();
    e.outDistanceFromRoot = e.middleDistanceFromRoot + (e.outPosition - e.middlePosition).magnitude();
    total = e.outDistanceFromRoot;
    previousOutBeforeExchange = e.outPosition;

    // A joint whose arc runs backwards is entered from its far end; distances stay.
    if (i > 0) {
      Vector3 prevOut = e.previous->outPosition;
      if ((e.inPosition - prevOut).sqrMagnitude() > (e.outPosition - prevOut).sqrMagnitude())
        std::swap(e.inPosition, e.outPosition);
      setForwards(first + i - 1);
    }
  }
  setForwards(last);

  // 7. Debug lines.
  if (debugLines) {
    constexpr float kDebugSeconds = 0.05f;
    for (std::size_t k = first; k <= last; ++k) {
      const RopeRingDescription& e = list[k];
      Vector3 from = k == first ? e.inPosition : e.previous->outPosition;
      debugLines->push_back({e.inPosition, from, Color::white(), kDebugSeconds});
      debugLines->push_back({e.inPosition, e.outPosition, Color::white(), kDebugSeconds});
    }
  }

  // 8. Totals, before the caps.
  rope.RingDescriptionsTotal = static_cast<std::int32_t>(count);
  rope.RopeLength = total;

  // 9. Caps: clones that collapse the ends of the tube.
  if (capHead) {
    list[0] = list[first].Clone();
    list[0].next = &list[first];
    list[first].previous = &list[0];
  }
  if (capTail) {
    RopeRingDescription& end = list[last];
    RopeRingDescription& clone = list[last + 1];
    clone = end.Clone();
    clone.previous = &end;
    end.next = &clone;
  }
  return rope;
}

}  // namespace ss
