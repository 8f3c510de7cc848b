#include "skin/RopeDescriber.h"

#include <algorithm>
#include <stdexcept>

#include "platform/math/Quaternion.h"
#include "skin/FloatLanes.h"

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

// Unit() four vectors at a time.
inline Vector3Lanes Unit(const Vector3Lanes& v) {
  const Lanes m = Sqrt(SqrMagnitude(v));
  const Lanes zero = Splat(0.0f);
  return Select(m > Splat(kNormalizeEpsilon), v * (Splat(1.0f) / m), Vector3Lanes{zero, zero, zero});
}

inline Lanes Magnitude(const Vector3Lanes& v) { return Sqrt(SqrMagnitude(v)); }

inline Vector3Lanes Gather(const Vector3* v, std::size_t a, std::size_t b, std::size_t c, std::size_t d) {
  return {Lanes{v[a].x, v[b].x, v[c].x, v[d].x}, Lanes{v[a].y, v[b].y, v[c].y, v[d].y},
          Lanes{v[a].z, v[b].z, v[c].z, v[d].z}};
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
  // Ready to give point i (from 1) as if every point before it had been carried: the
  // incoming direction as Start (i = 1) or Next (later) left it.
  void Resume(std::span<const Vector3> skeleton, std::size_t i) {
    incoming_ = i == 1 ? (skeleton[1] - skeleton[0]).normalized() : Unit(skeleton[i] - skeleton[i - 1]);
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
  _sideVectors.resize(skeleton.size());
  SideVectorCarrier carrier;
  _sideVectors[0] = carrier.Start(skeleton, localToWorld);
  CarrySideVectors(skeleton, 1);
  return _sideVectors;
}

void RopeDescriber::CarrySideVectors(std::span<const Vector3> skeleton, std::size_t from) {
  const std::size_t n = skeleton.size();
  _sideVectors.resize(n);
  SideVectorCarrier carrier;
  carrier.Resume(skeleton, from);
  for (std::size_t i = from; i < n; ++i) _sideVectors[i] = carrier.Next(skeleton, i, _sideVectors[i - 1]);
}

RopeDescription& RopeDescriber::BuildRopeDescription(std::span<const Vector3> skeleton, const Matrix4x4& localToWorld,
                                                     bool capHead, bool capTail,
                                                     std::vector<SkinDebugLine>* debugLines) {
  CalculateSideVectors(skeleton, localToWorld);
  return Describe(skeleton, capHead, capTail, debugLines, 0);
}

std::size_t RopeDescriber::UpdateRopeDescription(std::span<const Vector3> skeleton, const Matrix4x4& localToWorld,
                                                 bool capHead, bool capTail, std::size_t fromPoint) {
  // Side vector i turns with the segment leaving point i, so the first changed point
  // changes the side vector before it. The joints two back must stay for the resumed
  // passes to lean on; closer to the start everything goes again.
  const std::size_t built = static_cast<std::size_t>(_description.RingDescriptionsTotal);
  const std::size_t side = fromPoint == 0 ? 0 : fromPoint - 1;
  if (side < 2 || fromPoint > built || _sideVectors.size() < side) {
    BuildRopeDescription(skeleton, localToWorld, capHead, capTail);
    return 0;
  }
  CarrySideVectors(skeleton, side);
  Describe(skeleton, capHead, capTail, nullptr, side);
  // The joint before keeps its geometry but faces the changed one: its forwards changed.
  return (capHead ? 1 : 0) + side - 1;
}

RopeDescription& RopeDescriber::Describe(std::span<const Vector3> skeleton, bool capHead, bool capTail,
                                         std::vector<SkinDebugLine>* debugLines, std::size_t from) {
  RopeDescription& rope = _description;
  std::vector<RopeRingDescription>& list = rope.RingDescriptions;
  const std::size_t count = skeleton.size();
  // Entries link by address, so the list is sized once, caps included, and nothing moves
  // afterwards; the head cap takes slot 0 up front instead of being inserted in front of
  // everything at the end. Entries left from the last build are overwritten field by
  // field rather than cleared and constructed again.
  const std::size_t first = capHead ? 1 : 0;
  const std::size_t last = first + count - 1;
  const RopeRingDescription* before = list.data();
  list.resize(count + (capHead ? 1 : 0) + (capTail ? 1 : 0));
  if (from > 0 && list.data() != before) {
    // The list moved: the kept entries' links point into the old storage.
    for (std::size_t k = 0; k < first + from; ++k) {
      list[k].previous = k > 0 ? &list[k - 1] : nullptr;
      list[k].next = &list[k + 1];
    }
  }
  const Vector3* side = _sideVectors.data();
  const Vector3* bone = skeleton.data();

  // Most of a joint's geometry depends only on its bone and the side vectors on either
  // side of it, not on the joints before it, so it is worked out four joints at a time
  // in columns (one float per entry, a lane group of slack before and after) and only
  // what really runs along the rope (the distances and the order fix) goes one by one.
  // A resumed build works the columns out from two joints back (`lo`): the joint before
  // the first changed one needs its lead-in length's far end and both need their links.
  const std::size_t lo = from == 0 ? 0 : from - 2;
  const std::size_t span = count - lo;
  const std::size_t stride = 4 + (span + 3) / 4 * 4 + 4;
  _columns.resize(stride * kColumnCount);
  // Only joints lo and up are stored: at(c, i) is column c of joint i (i may be lo − 1,
  // in the slack, for a lead-in no one reads).
  float* const columns = _columns.data() + 4;
  auto at = [&](std::size_t c, std::size_t i) {
    return columns + c * stride + (static_cast<std::ptrdiff_t>(i) - static_cast<std::ptrdiff_t>(lo));
  };
  auto store = [&](std::size_t c, std::size_t i, const Vector3Lanes& v) {
    StoreLanes(at(c, i), v.x);
    StoreLanes(at(c + 1, i), v.y);
    StoreLanes(at(c + 2, i), v.z);
  };
  auto load = [&](std::size_t c, std::size_t i) {
    return Vector3Lanes{LoadLanes(at(c, i)), LoadLanes(at(c + 1, i)), LoadLanes(at(c + 2, i))};
  };
  auto put = [&](std::size_t c, std::size_t i, Vector3 v) {
    *at(c, i) = v.x;
    *at(c + 1, i) = v.y;
    *at(c + 2, i) = v.z;
  };
  auto get = [&](std::size_t c, std::size_t i) { return Vector3{*at(c, i), *at(c + 1, i), *at(c + 2, i)}; };

  // Passes 2 and 3 for the interior joints: middle side vector, arc pivot and the three
  // joint positions. Lanes past the last interior joint repeat it and are overwritten.
  for (std::size_t i = std::max<std::size_t>(lo, 1); i + 1 < count; i += 4) {
    const std::size_t a = i, b = std::min(i + 1, count - 2), c = std::min(i + 2, count - 2),
                      d = std::min(i + 3, count - 2);
    const Vector3Lanes in = Gather(side, a - 1, b - 1, c - 1, d - 1);
    const Vector3Lanes out = Gather(side, a, b, c, d);
    // Side vectors are unit (or zero) already, so their sum needs the only normalising.
    const Vector3Lanes middle = Unit(in + out);
    // cos of the angle α between the entry side vector and the middle one (1 when
    // either is zero, the angle being 0 then), without going through degrees and back.
    const Lanes denom = Sqrt(SqrMagnitude(in) * SqrMagnitude(middle));
    const Lanes ratio = Dot(in, middle) / denom;
    const Lanes lo1 = Splat(-1.0f), hi = Splat(1.0f);
    const Lanes clamped = Select(ratio < lo1, lo1, Select(ratio > hi, hi, ratio));
    const Lanes cosAlpha = Select(denom < Splat(kAngleSqrEpsilon), Splat(1.0f), clamped);
    const Lanes r = Splat(kArcRadius);
    const Vector3Lanes pivot = Gather(bone, a, b, c, d) - middle * (r / cosAlpha);
    store(kSide, i, middle);
    store(kMiddle, i, pivot + middle * r);
    store(kIn, i, pivot + in * r);
    store(kOut, i, pivot + out * r);
  }
  // The ends sit on their bones, facing along their own side vector.
  for (std::size_t i : {std::size_t{0}, count - 1}) {
    if (i < lo) continue;
    put(kSide, i, side[i]);
    put(kIn, i, bone[i]);
    put(kMiddle, i, bone[i]);
    put(kOut, i, bone[i]);
  }
  // The lengths of pass 4: lead-in from the previous entry's out-position (as it was
  // before that entry's exchange), and the two halves of the joint's own arc.
  for (std::size_t i = lo; i < count; i += 4) {
    const Vector3Lanes in = load(kIn, i), middle = load(kMiddle, i), out = load(kOut, i);
    StoreLanes(at(kLead, i), Magnitude(in - load(kOut, i - 1)));
    StoreLanes(at(kFirstHalf, i), Magnitude(middle - in));
    StoreLanes(at(kSecondHalf, i), Magnitude(out - middle));
  }
  // The kept joints' positions as their exchange left them, for the links below.
  for (std::size_t i = lo; i < from; ++i) {
    put(kIn, i, list[first + i].inPosition);
    put(kOut, i, list[first + i].outPosition);
  }

  // Pass 1, the distances of pass 4 and the order fix of pass 5, along the rope.
  float total = from == 0 ? 0.0f : list[first + from - 1].outDistanceFromRoot;
  for (std::size_t i = from; i < count; ++i) {
    RopeRingDescription& e = list[first + i];
    e.boneIndex = static_cast<std::int32_t>(i);
    e.ringIndex = static_cast<std::int32_t>(i);
    e.bonePosition = bone[i];
    e.outSideVector = side[i];
    e.next = nullptr;
    e.previous = nullptr;
    const bool interior = i > 0 && i + 1 < count;
    e.inSideVector = interior ? side[i - 1] : side[i];
    e.sideVector = get(kSide, i);
    e.inPosition = get(kIn, i);
    e.middlePosition = get(kMiddle, i);
    e.outPosition = get(kOut, i);
    e.inDistanceFromRoot = total + (i == 0 ? 0.0f : *at(kLead, i));
    e.middleDistanceFromRoot = e.inDistanceFromRoot + *at(kFirstHalf, i);
    e.outDistanceFromRoot = e.middleDistanceFromRoot + *at(kSecondHalf, i);
    total = e.outDistanceFromRoot;
    if (i > 0) {
      e.previous = &list[first + i - 1];
      e.previous->next = &e;
      // A joint whose arc runs backwards is entered from its far end; distances stay.
      Vector3 prevOut = e.previous->outPosition;
      if ((e.inPosition - prevOut).sqrMagnitude() > (e.outPosition - prevOut).sqrMagnitude()) {
        std::swap(e.inPosition, e.outPosition);
        put(kIn, i, e.inPosition);
        put(kOut, i, e.outPosition);
      }
    }
  }

  // 6. Forward directions. The way from one entry's out-position to the next one's
  // in-position is the first's out-forward and the second's in-forward alike, so each
  // link is normalised once. Links and middle spans are normalised four at a time (into
  // the side and middle columns, no longer needed), then handed out along the rope.
  // Resumed, the joint before the first changed one faces it anew.
  for (std::size_t i = lo; i < count; i += 4) {
    const Vector3Lanes in = load(kIn, i), out = load(kOut, i);
    store(kSide, i, Unit(load(kIn, i + 1) - out));
    store(kMiddle, i, Unit(out - in));
  }
  const std::size_t faceFrom = from == 0 ? 0 : from - 1;
  Vector3 link = faceFrom == 0 ? Vector3() : get(kSide, faceFrom - 1);  // previous out to this in
  for (std::size_t k = first + faceFrom; k <= last; ++k) {
    RopeRingDescription& e = list[k];
    const std::size_t i = k - first;
    Vector3 nextLink = k == last ? Vector3() : get(kSide, i);
    if (k == first) {
      e.inForward = e.middleForward = e.outForward = nextLink;
    } else if (k == last) {
      e.inForward = e.middleForward = e.outForward = link;
    } else {
      e.outForward = nextLink;
      e.inForward = link;
      e.middleForward = get(kMiddle, i);
      // A straight joint has no span of its own: it faces where the rope goes next.
      // (They are normalised already: "normalises to zero" is "is zero".)
      if (e.inForward.sqrMagnitude() == 0.0f) e.inForward = e.outForward;
      if (e.middleForward.sqrMagnitude() == 0.0f) e.middleForward = e.outForward;
    }
    link = nextLink;
  }

  // 7. Debug lines.
  if (debugLines) {
    constexpr float kDebugSeconds = 0.05f;
    for (std::size_t k = first; k <= last; ++k) {
      const RopeRingDescription& e = list[k];
      Vector3 start = k == first ? e.inPosition : e.previous->outPosition;
      debugLines->push_back({e.inPosition, start, Color::white(), kDebugSeconds});
      debugLines->push_back({e.inPosition, e.outPosition, Color::white(), kDebugSeconds});
    }
  }

  // 8. Totals, before the caps.
  rope.RingDescriptionsTotal = static_cast<std::int32_t>(count);
  rope.RopeLength = total;

  // 9. Caps: clones that collapse the ends of the tube. A resumed build keeps its first
  // entry, so the head cap stays as it is.
  if (capHead && from == 0) {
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
