// The cone pictures without a GPU, and the key their cache goes by.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

#include "content/ConePictures.h"
#include "platform/files/Files.h"
#include "platform/gl/NullDevice.h"
#include "platform/render/Graphics.h"
#include "support/ShippedData.h"
#include "support/TempDir.h"

namespace ss {
namespace {

class ConePicturesNoGpu : public ::testing::Test {
 protected:
  void SetUp() override {
    Files::SetDataDir(data.str());
    ConePictures::Get().Reset();
  }
  void TearDown() override {
    ConePictures::Get().Reset();
    Files::SetDataDir("");
  }
  test::TempDir data;
};

// On the null device (and with no renderer at all) each card gets a plain silhouette in
// the cone's colours, and nothing is cached: a later run with a GPU renders the real ones.
TEST_F(ConePicturesNoGpu, ThePlaceholderIsASilhouettePerConeAndIsNeverCached) {
  const coneConfig& cones = *test::Shipped().cones;
  for (bool withNullDevice : {true, false}) {
    SCOPED_TRACE(withNullDevice);
    std::unique_ptr<Graphics> graphics;
    if (withNullDevice) graphics = std::make_unique<Graphics>(std::make_unique<NullDevice>());
    ConePictures& pictures = ConePictures::Get();
    pictures.Reset();
    const Texture2D& atlas = *pictures.Prepare(cones);
    EXPECT_EQ(pictures.source(), ConePictures::Source::Placeholder);
    EXPECT_TRUE(Files::ListFiles(Files::DataDir()).empty());
    const int s = ConePictures::kCellSize;
    for (int id : {0, 9, 18, 27}) {
      const coneData& c = cones.coneData[static_cast<std::size_t>(id)];
      const Rect cell = ConePictures::CellRect(id);
      // Rows from the top: the cell's top-left corner in the picture.
      const int x0 = static_cast<int>(cell.x), y0 = atlas.height() - static_cast<int>(cell.y) - s;
      EXPECT_EQ(atlas.GetPixel32(x0 + 2, y0 + 2).a, 0) << id;
      EXPECT_EQ(atlas.GetPixel(x0 + s / 2, y0 + s / 2).ToHex(), c.waferColor.ToHex()) << id;
    }
  }
}

TEST(ConePicturesGrid, CellsAndUvRectanglesCoverTheAtlasInIdOrder) {
  const float side = static_cast<float>(ConePictures::kColumns * ConePictures::kCellSize);
  // Cone 0 top-left, 5 top-right, 30 bottom-left; sprites count rows from the bottom,
  // texture coordinates from the top.
  EXPECT_EQ(ConePictures::CellRect(0).x, 0);
  EXPECT_EQ(ConePictures::CellRect(0).y, side - ConePictures::kCellSize);
  EXPECT_EQ(ConePictures::CellRect(5).x, side - ConePictures::kCellSize);
  EXPECT_EQ(ConePictures::CellRect(30).y, 0);
  EXPECT_FLOAT_EQ(ConePictures::UvRect(0).y, 0);
  EXPECT_FLOAT_EQ(ConePictures::UvRect(30).y, 5.0f / 6.0f);
  EXPECT_FLOAT_EQ(ConePictures::UvRect(7).x, 1.0f / 6.0f);
  EXPECT_EQ(ConePictures::CellRect(36).width, 0);
  EXPECT_EQ(ConePictures::UvRect(-1).width, 0);
  EXPECT_EQ(ConePictures::Get().Sprite(40), nullptr);
}

// The key follows everything a picture shows and nothing else.
TEST(ConePicturesKey, ChangesWithEveryDesignFieldAndTheSizeAndOnlyThen) {
  const coneConfig shipped = *test::Shipped().cones;
  const std::string base = ConePictures::Key(shipped);
  EXPECT_EQ(base.size(), 16u);
  EXPECT_EQ(ConePictures::Key(shipped), base);
  const std::pair<const char*, std::function<void(coneData&)>> changes[] = {
      {"waferColor", [](coneData& c) { c.waferColor.r *= 0.5f; }},
      {"rimColor", [](coneData& c) { c.rimColor.g *= 0.5f; }},
      {"profile", [](coneData& c) { c.profilePoints[1].x += 0.05f; }},
      {"pattern", [](coneData& c) { c.pattern = "dots"; }},
      {"patternRepeat", [](coneData& c) { c.patternRepeat.y += 1; }},
      {"speckles", [](coneData& c) { c.speckles.push_back(Color::white()); }},
      {"rim", [](coneData& c) { c.rim = "scalloped"; }},
      {"dip", [](coneData& c) { c.dipDepth = 0.3f; }},
      {"gems", [](coneData& c) { c.gems = {Color::white()}, c.gemCount = 4; }},
      {"name (seeds the sprinkles)", [](coneData& c) { c.coneName += "!"; }},
  };
  std::set<std::string> keys = {base};
  for (const auto& [what, change] : changes) {
    coneConfig cones = shipped;
    change(cones.coneData[3]);
    EXPECT_TRUE(keys.insert(ConePictures::Key(cones)).second) << what;
  }
  // The Chinese name is on the card, not in the picture.
  coneConfig renamed = shipped;
  renamed.coneData[3].coneNameCN += "新";
  EXPECT_EQ(ConePictures::Key(renamed), base);
  ConeGeometry smaller;
  smaller.rimRadius = 3;
  EXPECT_NE(ConePictures::Key(shipped, smaller), base);
}

}  // namespace
}  // namespace ss
