// The shop's 36 cones: four tiers of nine, each tier in colours of its own, and every
// entry built as the wafer cone in its colours with the tip marked for whoever holds it.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "content/ConeCatalog.h"
#include "content/ConfigLoader.h"
#include "core/cone.h"
#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "support/ShippedData.h"

namespace ss {
namespace {

const coneConfig& ShippedCones() { return *test::Shipped().cones; }

GameObject* Piece(GameObject* cone, const char* name) {
  for (int i = 0; i < cone->transform().childCount(); ++i) {
    GameObject& child = cone->transform().GetChild(i)->gameObject();
    if (child.name() == name) return &child;
  }
  ADD_FAILURE() << "no piece " << name;
  return nullptr;
}

// How far apart two colours are, 0 to about 1.7 (RGB distance).
float Distance(Color a, Color b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

TEST(ConeCatalog, ThirtySixConesInFourTiersOfNine) {
  const coneConfig& cones = ShippedCones();
  ASSERT_EQ(cones.coneData.size(), 36u);
  std::set<std::string> names;
  for (std::size_t i = 0; i < cones.coneData.size(); ++i) {
    EXPECT_EQ(cones.coneData[i].tier, static_cast<int>(i) / 9) << i;
    names.insert(cones.coneData[i].coneName);
  }
  EXPECT_EQ(names.size(), 36u) << "every cone has a name of its own";
  EXPECT_STREQ(ConeTierName(0), "classic");
  EXPECT_STREQ(ConeTierName(3), "premium");
  EXPECT_STREQ(ConeTierName(4), "");
  // Cone 0 is the one every player owns from the start: the classic tan wafer.
  const coneData& first = cones.coneData[0];
  EXPECT_GT(first.waferColor.r, first.waferColor.g);
  EXPECT_GT(first.waferColor.g, first.waferColor.b);
}

// The classic tier is tan wafer, baked in different shades; the coloured tier is dyed away
// from it; in a small picture any two cones tell apart by one of their three colours.
TEST(ConeCatalog, TiersAndConesTellApart) {
  const coneConfig& cones = ShippedCones();
  const Color tan = cones.coneData[0].waferColor;
  for (std::size_t i = 0; i < 9; ++i) EXPECT_LT(Distance(cones.coneData[i].waferColor, tan), 0.32f) << i;
  for (std::size_t i = 9; i < 18; ++i) EXPECT_GT(Distance(cones.coneData[i].waferColor, tan), 0.15f) << i;
  for (std::size_t i = 0; i < cones.coneData.size(); ++i)
    for (std::size_t j = 0; j < i; ++j) {
      const coneData &a = cones.coneData[i], &b = cones.coneData[j];
      const float apart = std::max({Distance(a.waferColor, b.waferColor), Distance(a.patternColor, b.patternColor),
                                    Distance(a.rimColor, b.rimColor)});
      EXPECT_GT(apart, 0.1f) << a.coneName << " and " << b.coneName;
    }
}

TEST(ConeCatalog, BuildsEachConeInItsColoursWithItsTipMarked) {
  Engine engine;
  const coneConfig& cones = ShippedCones();
  ConeGeometry geometry;
  geometry.rimRadius = 3.0f;
  geometry.depth = 8.0f;
  for (int i : {0, 13, 20, 35}) {
    SCOPED_TRACE(i);
    const coneData& c = cones.coneData[static_cast<std::size_t>(i)];
    GameObject* obj = BuildCatalogCone(cones, i, geometry);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->name(), "cone" + std::to_string(i));
    EXPECT_TRUE(obj->activeSelf());
    GameObject* rim = Piece(obj, "rim");
    GameObject* wall = Piece(obj, "wall");
    ASSERT_TRUE(rim && wall && Piece(obj, "well"));
    EXPECT_EQ(rim->GetComponent<MeshRenderer>()->sharedMaterial()->color(), c.rimColor);
    // The waffle: cells in the wafer colour, ridges in the pattern colour.
    const Texture2D* waffle = wall->GetComponent<MeshRenderer>()->sharedMaterial()->mainTexture().get();
    ASSERT_NE(waffle, nullptr);
    bool cell = false, ridge = false;
    for (int y = 0; y < waffle->height(); ++y)
      for (int x = 0; x < waffle->width(); ++x) {
        cell = cell || waffle->GetPixel(x, y).ToHex() == c.waferColor.ToHex();
        ridge = ridge || waffle->GetPixel(x, y).ToHex() == c.patternColor.ToHex();
      }
    EXPECT_TRUE(cell && ridge);
    float lowest = 0;
    for (const Vector3& p : wall->GetComponent<MeshFilter>()->sharedMesh()->vertices()) lowest = std::min(lowest, p.y);
    EXPECT_NEAR(lowest, -geometry.depth, 1e-4f);
    auto* holder = obj->GetComponent<cone>();
    ASSERT_NE(holder, nullptr);
    ASSERT_TRUE(holder->baseT);
    EXPECT_EQ(holder->baseT->transform().parent(), &obj->transform());
    EXPECT_EQ(holder->baseT->transform().localPosition(), Vector3(0, -geometry.depth, 0));
  }
  EXPECT_EQ(BuildCatalogCone(cones, 36), nullptr);
  EXPECT_EQ(BuildCatalogCone(cones, -1), nullptr);
}

}  // namespace
}  // namespace ss
