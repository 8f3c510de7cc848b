#pragma once
#include <span>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "skin/RopeDescription.h"

namespace ss {

// A line the skin asks a debug overlay to draw for a while.
struct SkinDebugLine {
  Vector3 from;
  Vector3 to;
  Color color;
  float duration = 0;
};

// Stage 2 of the skin build: lays the rope over the skeleton. Every skeleton point gets a
// ring description whose side vector is carried along the rope without twisting, and
// every bend is rounded onto an arc of radius 1 so the tube does not pinch at joints.
class RopeDescriber {
 public:
  RopeDescriber();

  // One unit side vector per skeleton point (parallel transport). `localToWorld` is the
  // skin object's matrix: the first side vector starts from its (1, 1, 1) direction so
  // the seam of the tube does not depend on where the strand happens to start.
  // Throws std::invalid_argument for fewer than 2 points.
  const std::vector<Vector3>& CalculateSideVectors(std::span<const Vector3> skeleton, const Matrix4x4& localToWorld);

  // Refills and returns the description (the entries are reused between builds). When
  // `debugLines` is given, the rope's joints are added to it as white lines.
  RopeDescription& BuildRopeDescription(std::span<const Vector3> skeleton, const Matrix4x4& localToWorld, bool capHead,
                                        bool capTail, std::vector<SkinDebugLine>* debugLines = nullptr);

  // The same description as BuildRopeDescription when the skeleton points before
  // `fromPoint` are those of the last build, made with the same matrix and caps and
  // without debug lines: only what those points cannot decide is worked out again (side
  // vectors from the one whose outgoing segment changed, the joints from there, the
  // running distances, the forwards of the joint before). Returns the index in
  // RingDescriptions of the first entry that may differ from the last build's.
  std::size_t UpdateRopeDescription(std::span<const Vector3> skeleton, const Matrix4x4& localToWorld, bool capHead,
                                    bool capTail, std::size_t fromPoint);

  const std::vector<Vector3>& sideVectors() const { return _sideVectors; }
  RopeDescription& description() { return _description; }

 private:
  // Side vectors from index `from` (>= 1) on, the ones before kept.
  void CarrySideVectors(std::span<const Vector3> skeleton, std::size_t from);
  // The passes over entries from skeleton point `from` on; entries before it are the last
  // build's (with from > 0, points from − 2 on must exist in the last build too).
  RopeDescription& Describe(std::span<const Vector3> skeleton, bool capHead, bool capTail,
                            std::vector<SkinDebugLine>* debugLines, std::size_t from);

  std::vector<Vector3> _sideVectors;
  RopeDescription _description;
  // Scratch of BuildRopeDescription: per-entry columns of joint geometry (x, y, z
  // columns for the side vector and the three positions, then three lengths).
  enum : std::size_t { kSide = 0, kIn = 3, kMiddle = 6, kOut = 9, kLead = 12, kFirstHalf, kSecondHalf, kColumnCount };
  std::vector<float> _columns;
};

}  // namespace ss
