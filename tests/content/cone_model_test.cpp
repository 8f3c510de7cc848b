// The wafer cone's pieces must face the way the camera sees them: a wall walked the wrong
// way round shows its inside and vanishes under back-face culling.
#include <gtest/gtest.h>

#include <cmath>

#include "content/ConeModel.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshFilter.h"

namespace ss {
namespace {

const Mesh& PieceMesh(GameObject* cone, const char* name) {
  for (int i = 0; i < cone->transform().childCount(); ++i) {
    GameObject& child = cone->transform().GetChild(i)->gameObject();
    if (child.name() == name) return *child.GetComponent<MeshFilter>()->sharedMesh();
  }
  ADD_FAILURE() << "no piece " << name;
  static const Mesh none;
  return none;
}

TEST(WaferCone, WallRimAndWellFaceTheViewer) {
  Engine engine;
  WaferConeStyle style;
  style.rimRadius = 3.0f;
  style.depth = 8.0f;
  GameObject* cone = BuildWaferCone("cone", style);

  // The wall: normals point away from the axis; it runs from the tip up to the rim radius.
  const Mesh& wall = PieceMesh(cone, "wall");
  ASSERT_GT(wall.vertexCount(), 0);
  float lowest = 0, widest = 0;
  for (int i = 0; i < wall.vertexCount(); ++i) {
    Vector3 p = wall.vertices()[i], n = wall.normals()[i];
    lowest = std::min(lowest, p.y);
    widest = std::max(widest, std::hypot(p.x, p.z));
    if (std::hypot(p.x, p.z) > 0.1f) {
      EXPECT_GT(p.x * n.x + p.z * n.z, 0.0f) << i;
    }
  }
  EXPECT_NEAR(lowest, -style.depth, 1e-4f);
  EXPECT_NEAR(widest, style.rimRadius, 1e-4f);

  // The well under the cream is seen from above.
  const Mesh& well = PieceMesh(cone, "well");
  for (int i = 0; i < well.vertexCount(); ++i) EXPECT_GT(well.normals()[i].y, 0.0f) << i;

  // The rolled rim is a tube: every normal points away from the tube's centre line, and
  // the tube stands proud of the wall's top edge.
  const Mesh& rim = PieceMesh(cone, "rim");
  float outermost = 0;
  Vector2 centre{0, 0};
  for (const Vector3& p : rim.vertices()) centre += Vector2(std::hypot(p.x, p.z), p.y);
  centre = centre / static_cast<float>(rim.vertexCount());
  for (int i = 0; i < rim.vertexCount(); ++i) {
    Vector3 p = rim.vertices()[i], n = rim.normals()[i];
    float r = std::hypot(p.x, p.z);
    outermost = std::max(outermost, r);
    Vector2 out(r - centre.x, p.y - centre.y);
    float nr = r > 0 ? (p.x * n.x + p.z * n.z) / r : 0;
    EXPECT_GT(out.x * nr + out.y * n.y, 0.0f) << i;
  }
  EXPECT_GT(outermost, style.rimRadius);
}

}  // namespace
}  // namespace ss
