// Procedural meshes and pictures without a GPU.
#include <gtest/gtest.h>

#include "platform/render/Batch2D.h"
#include "platform/render/Primitives.h"
#include "platform/render/Sprite.h"
#include "support/TempDir.h"

namespace ss {
namespace {

TEST(PrimitivesTest, EveryFrontTriangleWindsClockwiseAroundItsOutwardNormal) {
  const std::pair<const char*, MeshPtr> meshes[] = {
      {"box", Primitives::Box({1, 2, 3})},
      {"sphere", Primitives::Sphere(1, 12, 8)},
      {"capsule", Primitives::Capsule(0.5f, 3, 12, 4)},
      {"cylinder", Primitives::Cylinder(1, 2, 12)},
      {"quad", Primitives::Quad()},
      // A wafer cone: outside up to the rim, a crease, then the inner wall back down.
      {"cone", Primitives::Lathe({{0, 0}, {1, 2}, {1, 2}, {0.9f, 2}, {0.9f, 2}, {0.05f, 0.2f}}, 16)},
  };
  for (const auto& [name, mesh] : meshes) {
    std::vector<std::uint32_t> tris;
    mesh->AppendTriangles(0, tris);
    ASSERT_FALSE(tris.empty()) << name;
    // Counts the triangles really compared, so that a mesh made only of slivers cannot pass by
    // having all of them skipped.
    int checked = 0;
    for (std::size_t i = 0; i < tris.size(); i += 3) {
      Vector3 a = mesh->vertices()[tris[i]], b = mesh->vertices()[tris[i + 1]], c = mesh->vertices()[tris[i + 2]];
      // The winding fixes which way this cross product points, and it has to agree with the vertex
      // normals. Their sum needs no averaging, as only the sign of the dot product matters.
      Vector3 face = Vector3::Cross(b - a, c - a);
      // A triangle with almost no area has no reliable direction, so its sign would be noise.
      if (face.sqrMagnitude() < 1e-10f) continue;  // pole and crease slivers
      Vector3 n = mesh->normals()[tris[i]] + mesh->normals()[tris[i + 1]] + mesh->normals()[tris[i + 2]];
      EXPECT_GT(Vector3::Dot(face, n), 0) << name << " triangle " << i / 3;
      ++checked;
    }
    EXPECT_GT(checked, 0) << name;
  }
}

TEST(PrimitivesTest, LatheNormalsPointAwayFromTheAxisOnAnOuterWall) {
  MeshPtr m = Primitives::Cylinder(1, 2, 8);
  int side = 0;
  for (int i = 0; i < m->vertexCount(); ++i) {
    Vector3 p = m->vertices()[static_cast<std::size_t>(i)], n = m->normals()[static_cast<std::size_t>(i)];
    Vector3 radial{p.x, 0, p.z};
    // A nearly horizontal normal marks the wall, anything else a cap. With radius 1 the radial
    // vector has length 1, so its dot product with a wall normal pointing straight out is close to
    // 1.
    if (std::fabs(n.y) < 0.01f) {
      EXPECT_GT(Vector3::Dot(radial, n), 0.99f);
      ++side;
    } else {
      EXPECT_NEAR(std::fabs(n.y), 1, 1e-5f);  // caps are flat: the doubled rim made a crease
      // The top cap must face up and the bottom cap down: the normal has the same sign as the
      // height, the cylinder being centred on y = 0.
      EXPECT_GT(n.y * p.y, 0);
    }
  }
  EXPECT_GT(side, 0);
}

TEST(PrimitivesTest, LatheUvRunsAroundAndAlongTheProfile) {
  MeshPtr m = Primitives::Lathe({{1, 0}, {1, 1}, {1, 3}}, 4);
  // Three profile points with five columns each: four segments plus the repeated seam. The vertex
  // in row r and column c has index 5r + c.
  ASSERT_EQ(m->vertexCount(), 3 * 5);
  EXPECT_FLOAT_EQ(m->uv()[0].x, 0);
  EXPECT_FLOAT_EQ(m->uv()[4].x, 1);  // the seam repeats with u = 1
  // v follows the length along the profile, not the number of points. The pieces are 1 and 2 long,
  // so the middle point lies at 1/3, not 1/2.
  EXPECT_FLOAT_EQ(m->uv()[5].y, 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(m->uv()[10].y, 1);
  EXPECT_EQ(m->vertices()[4], m->vertices()[0]);
}

TEST(TexturePngTest, EncodedPictureDecodesToTheSamePixels) {
  // Unequal sides, a gradient on each axis and an alternating alpha make swapped axes, flipped
  // rows or a lost alpha channel show up in the comparison.
  Texture2D t(5, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) t.SetPixel(x, y, Color(x / 4.0f, y / 2.0f, 0.5f, (x + y) % 2 ? 1.0f : 0.5f));
  test::TempDir dir;
  std::string path = dir.str() + "/picture.png";
  ASSERT_TRUE(t.SavePNG(path));
  auto back = Texture2D::LoadPNG(path);
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->width(), 5);
  ASSERT_EQ(back->height(), 3);
  EXPECT_EQ(back->pixels(), t.pixels());
  // Row 0 is the top row in memory and in the file.
  EXPECT_EQ(back->GetPixel32(0, 2).g, 255);
}

TEST(TexturePngTest, DamagedDataDecodesToNothing) {
  Texture2D t(4, 4, Color::red());
  std::vector<std::uint8_t> png = t.EncodePNG();
  // Guarantees that half the data is still longer than the 8 bytes kept below, so the fill range
  // is valid.
  ASSERT_GT(png.size(), 16u);
  png.resize(png.size() / 2);
  // The first 8 bytes are the PNG signature. It survives, so the data still looks like a PNG and
  // decoding has to fail on what follows.
  std::fill(png.begin() + 8, png.end(), 0);
  EXPECT_FALSE(Texture2D::DecodePNG(png.data(), png.size()).has_value());
}

TEST(SpriteTest, UvRectTurnsBottomLeftPixelsIntoTopLeftTextureCoordinates) {
  auto texture = std::make_shared<Texture2D>(100, 50);
  // Each axis is divided by its own texture size: x is 10/100, the width 20/100 and the height
  // 10/50.
  auto s = Sprite::Create(texture, Rect(10, 0, 20, 10), {0, 0});
  Rect uv = s->uvRect();
  EXPECT_FLOAT_EQ(uv.x, 0.1f);
  EXPECT_FLOAT_EQ(uv.y, 0.8f);  // the bottom 10 rows of 50 start at 0.8 from the top
  EXPECT_FLOAT_EQ(uv.width, 0.2f);
  EXPECT_FLOAT_EQ(uv.height, 0.2f);
}

TEST(Batch2DTest, QuadsShareDrawsUntilAFifthTextureOrAStateChange) {
  std::vector<TexturePtr> textures;
  for (int i = 0; i < 6; ++i) textures.push_back(std::make_shared<Texture2D>(2, 2));
  struct Case {
    const char* name;
    int distinctTextures;
    bool scissorHalfway;
    std::size_t draws;
  };
  // Textures come in runs (a panel's sprites, then its labels' atlas ...): four fit one
  // draw, the fifth starts the next.
  for (Case c : {Case{"shapes only", 0, false, 1}, Case{"four textures", 4, false, 1},
                 Case{"five textures", 5, false, 2}, Case{"six textures", 6, false, 2},
                 Case{"scissor", 2, true, 2}}) {
    Batch2D batch;
    batch.Begin(100, 100);
    // The texture index i * n / 300 gives each texture one unbroken run, 60 quads long with five
    // textures. Every third quad is left without a texture.
    for (int i = 0; i < 300; ++i) {
      // Two textures would fit one draw, so the second draw in this case comes from the scissor
      // change alone.
      if (c.scissorHalfway && i == 150) batch.SetScissor({0, 0, 50, 50});
      UiQuad q;
      q.rect = {0, 0, 10, 10};
      // Shapes interleave with textured quads and must not split the draw.
      if (c.distinctTextures && i % 3 != 0)
        q.texture = textures[static_cast<std::size_t>(i * c.distinctTextures / 300)];
      batch.Submit(q);
    }
    EXPECT_EQ(batch.commands().size(), c.draws) << c.name;
    std::uint32_t indices = 0;
    for (const auto& cmd : batch.commands()) indices += cmd.indexCount;
    // However the quads are split, none may be lost or repeated: six indices each, 1800 in all.
    EXPECT_EQ(indices, 300u * 6) << c.name;
  }
}

TEST(Batch2DTest, VerticesCarryTheShapeAndTheirTextureSlot) {
  auto texture = std::make_shared<Texture2D>(2, 2);
  Batch2D batch;
  batch.Begin(100, 100);
  batch.Submit({.rect = {10, 10, 40, 20}, .color = Color::red(), .cornerRadius = 50});
  batch.Submit({.rect = {0, 0, 10, 10}, .texture = texture});
  // Four vertices per quad, so index 4 below is the first vertex of the second, textured quad.
  ASSERT_EQ(batch.vertices().size(), 8u);
  const UiVertex& v = batch.vertices()[0];
  EXPECT_FLOAT_EQ(v.x, 10);
  EXPECT_FLOAT_EQ(v.y, 10);
  // Half of the width of 40. The requested radius of 50 is cut to 20 / 2 = 10.
  EXPECT_FLOAT_EQ(v.halfWidth, 20);
  EXPECT_FLOAT_EQ(v.radius, 10);  // clamped to half the short side: a pill
  // A plain shape carries a marker in place of a slot, while the first texture of the batch gets
  // slot 0.
  EXPECT_EQ(v.slot, Batch2D::kNoTextureSlot);
  EXPECT_EQ(batch.vertices()[4].slot, 0);
  EXPECT_EQ(v.color[0], 255);
}

}  // namespace
}  // namespace ss
