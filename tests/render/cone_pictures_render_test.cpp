// The shop's cone pictures rendered on the GL device: every cone of the shipped catalogue
// in a cell of its own, each told apart from every other, and the atlas cached under its
// key: read back while the key holds, rendered again when a cone's design changes. The
// sheet is written (to $SS_CONE_PICTURES_SHOT, else cone-pictures.png) for a person to
// look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <cstdint>
#include <cstdlib>
#include <vector>
#include <memory>

#include "content/ConePictures.h"
#include "content/GameLook.h"
#include "platform/files/Files.h"
#include "platform/gl/DeviceFactory.h"
#include "platform/gl/GlDevice.h"
#include "platform/gl/HeadlessContext.h"
#include "platform/render/Graphics.h"
#include "support/ShippedData.h"
#include "support/TempDir.h"

namespace ss::test {
namespace {

class ConePicturesRender : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    context = HeadlessContext::Create(&why);
    if (!context) GTEST_SKIP() << "no EGL surfaceless display: " << why;
    auto device = std::make_unique<GlDevice>();
    ASSERT_TRUE(device->ok());
    graphics = std::make_unique<Graphics>(std::move(device));
    Files::SetDataDir(data.str());
    ConePictures::Get().Reset();
    geometry.rimRadius = look::kConeRimRadius;
    geometry.depth = look::kConeDepth;
  }
  void TearDown() override {
    ConePictures::Get().Reset();
    graphics.reset();
    context.reset();
    Files::SetDataDir("");
  }

  TempDir data;
  std::unique_ptr<HeadlessContext> context;
  std::unique_ptr<Graphics> graphics;
  ConeGeometry geometry;
};

// The share of the two cones' pixels (those covered in either cell) that differ clearly:
// by more than a tenth in some channel, colour weighted by coverage.
float CellDifference(const Texture2D& atlas, int a, int b) {
  const int s = ConePictures::kCellSize;
  int covered = 0, differ = 0;
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      const Color p = atlas.GetPixel(a % 6 * s + x, a / 6 * s + y), q = atlas.GetPixel(b % 6 * s + x, b / 6 * s + y);
      if (p.a < 0.05f && q.a < 0.05f) continue;
      ++covered;
      const float d = std::max({std::fabs(p.r * p.a - q.r * q.a), std::fabs(p.g * p.a - q.g * q.a),
                                std::fabs(p.b * p.a - q.b * q.a), std::fabs(p.a - q.a)});
      differ += d > 0.1f;
    }
  return covered ? static_cast<float>(differ) / static_cast<float>(covered) : 0.0f;
}

TEST_F(ConePicturesRender, EveryConeHasACellOfItsOwnThatTellsItApart) {
  const coneConfig& cones = *Shipped().cones;
  ConePictures& pictures = ConePictures::Get();
  const Texture2D& atlas = *pictures.Prepare(cones, geometry);
  ASSERT_EQ(pictures.source(), ConePictures::Source::Rendered);
  ASSERT_EQ(atlas.width(), 6 * ConePictures::kCellSize);
  const char* path = std::getenv("SS_CONE_PICTURES_SHOT");
  atlas.SavePNG(path ? path : "cone-pictures.png");

  const int s = ConePictures::kCellSize;
  for (int id = 0; id < 36; ++id) {
    SCOPED_TRACE(cones.coneData[static_cast<std::size_t>(id)].coneName);
    // The cone stands in the middle of its cell on a clear background, whole: the cell's
    // border is empty and a fair part of the cell is cone.
    int covered = 0, border = 0;
    for (int y = 0; y < s; ++y)
      for (int x = 0; x < s; ++x) {
        const bool opaque = atlas.GetPixel32(id % 6 * s + x, id / 6 * s + y).a > 128;
        covered += opaque;
        if (opaque && (x < 2 || y < 2 || x >= s - 2 || y >= s - 2)) ++border;
      }
    EXPECT_GT(covered, s * s / 8);
    EXPECT_LT(covered, s * s * 2 / 3);
    EXPECT_EQ(border, 0);
    EXPECT_GT(atlas.GetPixel32(id % 6 * s + s / 2, id / 6 * s + s / 2).a, 200) << "the middle of the cell is cone";
    // A sprite per card, on its own cell.
    SpritePtr sprite = pictures.Sprite(id);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture().get(), &atlas);
    EXPECT_EQ(sprite->rect().width, static_cast<float>(s));
  }
  // In a small picture any two cones tell apart: a good part of them looks different.
  float least = 1;
  for (int a = 0; a < 36; ++a)
    for (int b = 0; b < a; ++b) {
      least = std::min(least, CellDifference(atlas, a, b));
      EXPECT_GT(CellDifference(atlas, a, b), 0.25f)
          << cones.coneData[static_cast<std::size_t>(a)].coneName << " and "
          << cones.coneData[static_cast<std::size_t>(b)].coneName;
    }
  std::cout << "cone pictures: the closest two differ in " << least * 100 << " % of their pixels\n";
}

TEST_F(ConePicturesRender, TheCacheServesWhileTheKeyHoldsAndAChangedConeRendersAgain) {
  coneConfig cones = *Shipped().cones;
  ConePictures& pictures = ConePictures::Get();
  const std::string first = pictures.Prepare(cones, geometry) ? pictures.key() : "";
  ASSERT_EQ(pictures.source(), ConePictures::Source::Rendered);
  ASSERT_TRUE(Files::FileExists(ConePictures::CachePath(first)));
  const Texture2D rendered = *pictures.atlas();

  // The next run: the same catalogue reads the cached picture, byte for byte.
  pictures.Reset();
  pictures.Prepare(cones, geometry);
  EXPECT_EQ(pictures.source(), ConePictures::Source::Cache);
  EXPECT_EQ(pictures.key(), first);
  EXPECT_EQ(pictures.atlas()->pixels(), rendered.pixels());

  // A designer restyles one cone: a new key, its cell drawn anew, the others as before,
  // and the stale file gone.
  cones.coneData[7].pattern = "checker";
  pictures.Reset();
  pictures.Prepare(cones, geometry);
  EXPECT_EQ(pictures.source(), ConePictures::Source::Rendered);
  EXPECT_NE(pictures.key(), first);
  EXPECT_TRUE(Files::FileExists(ConePictures::CachePath(pictures.key())));
  EXPECT_FALSE(Files::FileExists(ConePictures::CachePath(first)));
  const int s = ConePictures::kCellSize;
  auto cell = [&](const Texture2D& t, int id) {
    std::vector<std::uint32_t> px;
    for (int y = 0; y < s; ++y)
      for (int x = 0; x < s; ++x) {
        const Color32 c = t.GetPixel32(id % 6 * s + x, id / 6 * s + y);
        px.push_back(static_cast<std::uint32_t>(c.r) << 24 | c.g << 16 | c.b << 8 | c.a);
      }
    return px;
  };
  EXPECT_NE(cell(*pictures.atlas(), 7), cell(rendered, 7));
  EXPECT_EQ(cell(*pictures.atlas(), 8), cell(rendered, 8));

  // A damaged cache file is rendered over, not shown.
  const std::string path = ConePictures::CachePath(pictures.key());
  ASSERT_TRUE(Files::WriteAtomic(path, std::string("not a picture")));
  pictures.Reset();
  pictures.Prepare(cones, geometry);
  EXPECT_EQ(pictures.source(), ConePictures::Source::Rendered);
  EXPECT_TRUE(Texture2D::LoadPNG(path).has_value());
}

}  // namespace
}  // namespace ss::test
