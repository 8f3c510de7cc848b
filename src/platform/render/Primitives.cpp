/*
 * Builds meshes from a few measurements, either by turning a profile around the y axis or by
 * laying out flat faces directly. Sphere, Capsule and Cylinder just compute a profile and hand it
 * to Lathe, so the order of their points decides which side faces out. Box and Quad write their
 * own corners, with four vertices per face and one normal for all four.
 */
#include "platform/render/Primitives.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace ss::Primitives {

MeshPtr Lathe(const std::vector<Vector2>& profile, int segments, const char* name) {
  auto mesh = std::make_shared<Mesh>(name);
  const int n = static_cast<int>(profile.size());
  segments = std::max(segments, 3);
  if (n < 2) return mesh;

  // Normal of each profile segment in the (radius, height) plane: the direction of
  // travel turned to its right, so walking upwards faces +radius.
  std::vector<Vector2> segmentNormals(static_cast<std::size_t>(n - 1));
  std::vector<float> along(static_cast<std::size_t>(n), 0.0f);
  for (int i = 0; i + 1 < n; ++i) {
    Vector2 t = profile[static_cast<std::size_t>(i + 1)] - profile[static_cast<std::size_t>(i)];
    float len = t.magnitude();
    // Going up from (1, 0) to (1, 2) gives t = (0, 2) and the normal (1, 0), away from the axis.
    // Coinciding points give zero, which adds nothing to the sums below.
    segmentNormals[static_cast<std::size_t>(i)] = len > 1e-6f ? Vector2(t.y / len, -t.x / len) : Vector2::zero();
    along[static_cast<std::size_t>(i + 1)] = along[static_cast<std::size_t>(i)] + len;
  }
  // A profile whose points all coincide has no length; dividing by 1 then keeps v at 0.
  const float total = along.back() > 0 ? along.back() : 1.0f;

  auto& vertices = mesh->mutableVertices();
  auto& normals = mesh->mutableNormals();
  auto& uvs = mesh->mutableUVs();
  // One more column than segments: the last lies on the first but carries u = 1, so the texture
  // does not run backwards across the closing quad.
  const int ring = segments + 1;
  vertices.reserve(static_cast<std::size_t>(n * ring));
  for (int i = 0; i < n; ++i) {
    // A repeated point has a zero-length neighbour, so it takes the other side's normal:
    // that is what makes the crease.
    Vector2 sum;
    if (i > 0) sum += segmentNormals[static_cast<std::size_t>(i - 1)];
    if (i + 1 < n) sum += segmentNormals[static_cast<std::size_t>(i)];
    // Neighbours that cancel out, or are both of zero length, leave no direction to normalise, so
    // the normal points up instead.
    Vector2 nn = sum.magnitude() > 1e-6f ? sum / sum.magnitude() : Vector2(0, 1);
    Vector2 p = profile[static_cast<std::size_t>(i)];
    for (int j = 0; j <= segments; ++j) {
      float a = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
      float c = std::cos(a), s = std::sin(a);
      vertices.push_back({p.x * c, p.y, p.x * s});
      normals.push_back({nn.x * c, nn.y, nn.x * s});
      uvs.push_back({static_cast<float>(j) / static_cast<float>(segments), along[static_cast<std::size_t>(i)] / total});
    }
  }
  std::vector<std::uint32_t> quads;
  quads.reserve(static_cast<std::size_t>((n - 1) * segments * 4));
  for (int i = 0; i + 1 < n; ++i)
    for (int j = 0; j < segments; ++j) {
      // With 32 segments a ring has 33 vertices, so the first quad is 0, 33, 34, 1.
      auto at = [&](int row, int col) { return static_cast<std::uint32_t>(row * ring + col); };
      // (i, j) → (i + 1, j) → (i + 1, j + 1) → (i, j + 1): clockwise from outside.
      quads.insert(quads.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
    }
  mesh->SetIndices(std::move(quads), MeshTopology::Quads, 0);
  mesh->MarkChanged();
  return mesh;
}

MeshPtr Sphere(float radius, int segments, int rings) {
  rings = std::max(rings, 2);
  std::vector<Vector2> profile;
  // Runs from the bottom pole to the top one, because Lathe needs an upward walk for normals that
  // face out.
  for (int i = 0; i <= rings; ++i) {
    float phi = Mathf::PI * static_cast<float>(i) / static_cast<float>(rings);
    profile.push_back({radius * std::sin(phi), -radius * std::cos(phi)});
  }
  return Lathe(profile, segments, "Sphere");
}

MeshPtr Capsule(float radius, float height, int segments, int capRings) {
  capRings = std::max(capRings, 2);
  // Half the straight part: radius 0.5 and height 2 give 0.5. A height below twice the radius is
  // held at 0, which leaves a sphere taller than asked for. The wall itself comes from the step
  // between the two loops' rim points.
  float half = std::max(height * 0.5f - radius, 0.0f);
  std::vector<Vector2> profile;
  for (int i = 0; i <= capRings; ++i) {
    float phi = 0.5f * Mathf::PI * static_cast<float>(i) / static_cast<float>(capRings);
    profile.push_back({radius * std::sin(phi), -half - radius * std::cos(phi)});
  }
  for (int i = 0; i <= capRings; ++i) {
    float phi = 0.5f * Mathf::PI * static_cast<float>(i) / static_cast<float>(capRings);
    profile.push_back({radius * std::cos(phi), half + radius * std::sin(phi)});
  }
  return Lathe(profile, segments, "Capsule");
}

MeshPtr Cylinder(float radius, float height, int segments) {
  // The profile goes out from the axis, up the wall and back in, which turns the bottom cap down,
  // the wall outwards and the top cap up.
  float h = height * 0.5f;
  // Doubled rim points give the caps their own flat normals.
  return Lathe({{0, -h}, {radius, -h}, {radius, -h}, {radius, h}, {radius, h}, {0, h}}, segments, "Cylinder");
}

MeshPtr Box(Vector3 size) {
  auto mesh = std::make_shared<Mesh>("Box");
  Vector3 h = size * 0.5f;
  const Vector3 faceNormals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  std::vector<Vector3> v, nrm;
  std::vector<Vector2> uv;
  std::vector<std::uint32_t> quads;
  for (const Vector3& n : faceNormals) {
    // Any axis across n will do, but it must not be parallel to n, or the cross product below
    // would be zero and the face would collapse.
    Vector3 u = std::fabs(n.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
    // With w = u × n the corners −u−w, −u+w, u+w, u−w wind clockwise seen from n's side.
    Vector3 w = Vector3::Cross(u, n);
    Vector3 centre = Vector3::Scale(n, h);
    Vector3 su = Vector3::Scale(u, h), sw = Vector3::Scale(w, h);
    auto base = static_cast<std::uint32_t>(v.size());
    const Vector3 corners[4] = {centre - su - sw, centre - su + sw, centre + su + sw, centre + su - sw};
    // The texture's u follows the vector u and its v follows w, so on the four side faces u runs
    // upwards.
    const Vector2 cornerUv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int k = 0; k < 4; ++k) {
      v.push_back(corners[k]);
      nrm.push_back(n);
      uv.push_back(cornerUv[k]);
    }
    quads.insert(quads.end(), {base, base + 1, base + 2, base + 3});
  }
  mesh->SetVertices(std::move(v));
  mesh->SetNormals(std::move(nrm));
  mesh->SetUVs(std::move(uv));
  mesh->SetIndices(std::move(quads), MeshTopology::Quads, 0);
  return mesh;
}

MeshPtr Quad(float width, float height) {
  auto mesh = std::make_shared<Mesh>("Quad");
  float w = width * 0.5f, h = height * 0.5f;
  // Top-left, top-right, bottom-right, bottom-left: clockwise for a camera looking along +z.
  mesh->SetVertices({{-w, h, 0}, {w, h, 0}, {w, -h, 0}, {-w, -h, 0}});
  // Matches the winding: the first two edges from the top-left corner, (2w, 0, 0) and (2w, −2h,
  // 0), have a cross product along −z.
  mesh->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
  mesh->SetUVs({{0, 1}, {1, 1}, {1, 0}, {0, 0}});
  mesh->SetIndices({0, 1, 2, 3}, MeshTopology::Quads, 0);
  return mesh;
}

}  // namespace ss::Primitives
