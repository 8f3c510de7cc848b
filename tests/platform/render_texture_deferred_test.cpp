// Pictures painted on first read: every way of reading or writing the pixels paints once,
// from transparent black, without changing the version a renderer compares against, and
// new contents given before then replace the painter.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/Texture.h"

namespace ss {
namespace {

// A 4 x 3 picture with one red texel at (1, 2); counts its paintings.
TexturePtr Counted(int& paints) {
  return Texture2D::Deferred(4, 3, [&paints](Texture2D& t) {
    ++paints;
    EXPECT_EQ(t.GetPixel32(1, 2).a, 0) << "painting starts from transparent black";
    t.SetPixel(1, 2, Color(1, 0, 0, 1));
  });
}

TEST(TextureDeferred, EachAccessPaintsOnceKeepingTheVersion) {
  const std::vector<std::pair<std::string, std::function<void(Texture2D&)>>> reads = {
      {"pixels", [](Texture2D& t) { (void)std::as_const(t).pixels(); }},
      {"mutablePixels", [](Texture2D& t) { (void)t.mutablePixels(); }},
      {"GetPixel", [](Texture2D& t) { (void)t.GetPixel32(0, 0); }},
      {"EncodePNG", [](Texture2D& t) { (void)t.EncodePNG(); }},
  };
  for (const auto& [name, read] : reads) {
    SCOPED_TRACE(name);
    int paints = 0;
    TexturePtr t = Counted(paints);
    EXPECT_TRUE(t->deferred());
    EXPECT_EQ(t->width(), 4);
    EXPECT_EQ(t->height(), 3);
    const std::uint64_t version = t->version();
    EXPECT_EQ(paints, 0) << "size and version read nothing";
    read(*t);
    read(*t);
    EXPECT_EQ(paints, 1);
    EXPECT_FALSE(t->deferred());
    EXPECT_EQ(t->version(), version) << "a renderer would upload the picture twice";
    ASSERT_EQ(t->pixels().size(), 4u * 3u * 4u);
    const Color32 red = t->GetPixel32(1, 2);
    EXPECT_EQ(red.r, 255);
    EXPECT_EQ(red.a, 255);
    EXPECT_EQ(t->GetPixel32(0, 0).a, 0);
  }
}

TEST(TextureDeferred, AWriteLandsOverThePaintedPicture) {
  int paints = 0;
  TexturePtr t = Counted(paints);
  const std::uint64_t version = t->version();
  t->SetPixel(0, 0, Color(0, 0, 1, 1));
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(t->GetPixel32(1, 2).r, 255) << "the painting was lost under the write";
  EXPECT_EQ(t->GetPixel32(0, 0).b, 255);
  EXPECT_NE(t->version(), version) << "the write itself is a change";
}

TEST(TextureDeferred, ResizeBeforeAnyReadReplacesThePainter) {
  int paints = 0;
  TexturePtr t = Counted(paints);
  t->Resize(2, 2, Color32{0, 255, 0, 255});
  EXPECT_FALSE(t->deferred());
  EXPECT_EQ(t->GetPixel32(1, 1).g, 255);
  EXPECT_EQ(paints, 0);
}

}  // namespace
}  // namespace ss
