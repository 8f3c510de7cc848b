// The wafer cone's pieces must face the way the camera sees them (a wall walked the wrong
// way round shows its inside and vanishes under back-face culling), and every cone of the
// shop keeps the top and tip the cream and the holder rely on.
#include <gtest/gtest.h>

#include <cmath>

#include "content/ConeCatalog.h"
#include "content/ConeModel.h"
#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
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

// The textures on a cone's wall and glow pieces, in piece order.
std::vector<TexturePtr> WallTextures(GameObject* cone) {
  std::vector<TexturePtr> out;
  for (int i = 0; i < cone->transform().childCount(); ++i) {
    GameObject& piece = cone->transform().GetChild(i)->gameObject();
    if (piece.name() != "wall" && piece.name() != "well" && piece.name() != "glow") continue;
    out.push_back(piece.GetComponent<MeshRenderer>()->sharedMaterial()->mainTexture());
  }
  return out;
}

// A counter cone waits for its paint until it is first shown, and then wears the paint a
// cone painted at once has; a copy made before that (the studio's templates) paints itself
// as it shows.
TEST(WaferCone, ACounterConeIsPaintedWhenFirstShown) {
  Engine engine;
  const coneConfig& cones = *test::Shipped().cones;
  // A glowing one, so the glow shell is covered too.
  int index = 0;
  for (int i = 0; i < static_cast<int>(cones.coneData.size()); ++i)
    if (ConeStyle(cones.coneData[static_cast<std::size_t>(i)], {}).glow > 0) index = i;
  ASSERT_GT(ConeStyle(cones.coneData[static_cast<std::size_t>(index)], {}).glow, 0) << "no glowing cone shipped";

  GameObject* now = BuildCatalogCone(cones, index, {});
  GameObject* later = BuildCatalogCone(cones, index, {}, nullptr, ConePaint::WhenShown);
  EXPECT_FALSE(later->activeSelf());
  const std::vector<TexturePtr> painted = WallTextures(now);
  ASSERT_EQ(painted.size(), 3u);
  for (const TexturePtr& t : painted) ASSERT_TRUE(t);
  for (const TexturePtr& t : WallTextures(later)) EXPECT_FALSE(t) << "painted before it was shown";

  GameObject* copy = Instantiate(later);
  later->SetActive(true);
  std::vector<TexturePtr> shown = WallTextures(later);
  ASSERT_EQ(shown.size(), painted.size());
  for (std::size_t k = 0; k < shown.size(); ++k) {
    ASSERT_TRUE(shown[k]) << k;
    EXPECT_EQ(shown[k]->pixels(), painted[k]->pixels()) << k;
  }
  copy->SetActive(true);
  const std::vector<TexturePtr> copied = WallTextures(copy);
  ASSERT_EQ(copied.size(), painted.size());
  for (std::size_t k = 0; k < copied.size(); ++k) {
    ASSERT_TRUE(copied[k]) << k;
    EXPECT_EQ(copied[k]->pixels(), painted[k]->pixels()) << k;
  }
}

}  // namespace
}  // namespace ss
