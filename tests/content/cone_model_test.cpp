// The wafer cone's pieces must face the way the camera sees them (a wall walked the wrong
// way round shows its inside and vanishes under back-face culling), and every cone of the
// shop keeps the top and tip the cream and the holder rely on.
#include <gtest/gtest.h>

#include <cmath>

#include "content/ConeCatalog.h"
#include "content/ConeModel.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshFilter.h"
#include "support/ShippedData.h"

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

namespace ss {
namespace {

// Every cone of the catalogue keeps the top and the tip everything else relies on: the
// wall meets the rim radius at the top and is nowhere wider, its tip is the cone's lowest
// point at −depth (the holder and the customer's hand go by it), nothing stands more than
// the rim's lip above y = 0 (where the cream lands), and the well stays inside the wall.
TEST(WaferCone, EveryCatalogueConeKeepsItsTopAndTip) {
  Engine engine;
  const coneConfig& cones = *test::Shipped().cones;
  ConeGeometry geometry;
  for (int i = 0; i < static_cast<int>(cones.coneData.size()); ++i) {
    const coneData& data = cones.coneData[static_cast<std::size_t>(i)];
    SCOPED_TRACE(data.coneName);
    GameObject* cone = BuildCatalogCone(cones, i, geometry);
    const float r = geometry.rimRadius, lip = 0.11f * r;
    float lowest = 0, highest = -1e9f, wallWidest = 0, wallTop = -1e9f, topRadius = 0;
    for (int c = 0; c < cone->transform().childCount(); ++c) {
      GameObject& piece = cone->transform().GetChild(c)->gameObject();
      auto* filter = piece.GetComponent<MeshFilter>();
      if (!filter) continue;
      const Vector3 scale = piece.transform().localScale();
      for (Vector3 p : filter->sharedMesh()->vertices()) {
        p = Vector3(p.x * scale.x, p.y * scale.y, p.z * scale.z);
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
        if (piece.name() == "wall") {
          wallWidest = std::max(wallWidest, std::hypot(p.x, p.z));
          if (p.y > wallTop + 1e-4f) wallTop = p.y, topRadius = 0;
          if (p.y > wallTop - 1e-4f) topRadius = std::max(topRadius, std::hypot(p.x, p.z));
        }
      }
    }
    EXPECT_NEAR(lowest, -geometry.depth, 1e-3f);
    EXPECT_LE(highest, 1.8f * lip) << "the rim and its trimmings stay low";
    EXPECT_NEAR(topRadius, r, 1e-3f) << "the wall's top meets the rim";
    EXPECT_LE(wallWidest, r + 1e-3f);
    EXPECT_GT(wallTop, -lip) << "the wall reaches up under the rim";
    // The well: at each of its points, well inside the outline at that depth.
    for (int c = 0; c < cone->transform().childCount(); ++c) {
      GameObject& piece = cone->transform().GetChild(c)->gameObject();
      if (piece.name() != "well") continue;
      for (const Vector3& p : piece.GetComponent<MeshFilter>()->sharedMesh()->vertices()) {
        const float d = -p.y / geometry.depth;
        if (d < 0.05f) continue;
        EXPECT_LT(std::hypot(p.x, p.z), ProfileRadiusAt(data.profilePoints, d) * r * 0.85f) << p.y;
      }
    }
    DestroyImmediate(cone);
  }
}

}  // namespace
}  // namespace ss
