/*
 * Samples a cosine-rippled circle at even angles and joins the points into a triangle fan around
 * vertex 0.
 */
#include "skin/FlutedOutline.h"

#include <cmath>

namespace ss {

MeshPtr MakeFlutedOutline(int flutes, float fluteDepth, int pointsPerFlute) {
  if (flutes < 1) flutes = 1;
  if (pointsPerFlute < 2) pointsPerFlute = 2;
  const int count = flutes * pointsPerFlute;
  auto mesh = std::make_shared<Mesh>("FlutedOutline");
  std::vector<Vector3> vertices;
  vertices.reserve(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) {
    // With 8 flutes of 4 points and depth 0.22, k = 2 of 32 gives phi = 22.5°, so flutes * phi is
    // 180° and r = 0.78, a valley.
    double phi = 2.0 * 3.14159265358979323846 * k / count;
    // Raised cosine per flute: 1 on a ridge, 1 − depth in a valley.
    double r = 1.0 - fluteDepth * 0.5 * (1.0 - std::cos(flutes * phi));
    vertices.emplace_back(static_cast<float>(r * std::cos(phi)), static_cast<float>(r * std::sin(phi)), 0.0f);
  }
  std::vector<std::uint32_t> fan;
  // The smallest count, 2, gives no triangles.
  for (int k = 1; k + 1 < count; ++k)
    fan.insert(fan.end(), {0u, static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(k + 1)});
  mesh->SetVertices(std::move(vertices));
  mesh->SetIndices(std::move(fan), MeshTopology::Triangles);
  return mesh;
}

}  // namespace ss
