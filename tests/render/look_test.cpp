// The look of the 3D scene: a lit wafer cone holding a two-flavour swirl, seen as the
// shop camera sees it. Writes the picture (to $SS_RENDER_CHECK, else render-check.png in
// the working folder) so a person can look at it, and checks what must show in it.
#include <cstdlib>

#include "RenderFixture.h"
#include "content/ConeModel.h"

namespace ss::test {
namespace {

// A swirl climbing around the y axis, narrowing to a tip: a tube with uv.x along it (world
// units) and uv.y around it, the way the cream skin writes them.
MeshPtr Swirl(float baseRadius, float height, float turns, float tube) {
  auto mesh = std::make_shared<Mesh>("swirl");
  const int steps = 220, sides = 16;
  auto& v = mesh->mutableVertices();
  auto& n = mesh->mutableNormals();
  auto& uv = mesh->mutableUVs();
  auto centre = [&](float t) {
    float a = t * turns * 2 * Mathf::PI;
    float r = baseRadius * (1 - t) + 0.02f;
    return Vector3{r * std::cos(a), height * t, r * std::sin(a)};
  };
  float along = 0;
  Vector3 previous = centre(0);
  for (int i = 0; i <= steps; ++i) {
    float t = static_cast<float>(i) / steps;
    Vector3 p = centre(t);
    along += Vector3::Distance(p, previous);
    previous = p;
    Vector3 f = Vector3::Normalize(centre(std::min(t + 0.001f, 1.0f)) - centre(std::max(t - 0.001f, 0.0f)));
    Vector3 out = Vector3::Normalize(Vector3::ProjectOnPlane({p.x, 0.0001f, p.z}, f));
    Vector3 up = Vector3::Cross(f, out);
    float r = tube * (i > steps - 12 ? (steps - i) / 12.0f : 1.0f);  // pointed tip
    for (int j = 0; j <= sides; ++j) {
      float a = 2 * Mathf::PI * j / sides;
      Vector3 d = out * std::cos(a) + up * std::sin(a);
      v.push_back(p + d * r);
      n.push_back(d);
      uv.push_back({along, static_cast<float>(j) / sides});
    }
  }
  std::vector<std::uint32_t> quads;
  const int ring = sides + 1;
  for (int i = 0; i < steps; ++i)
    for (int j = 0; j < sides; ++j) {
      std::uint32_t a = i * ring + j, b = (i + 1) * ring + j, c = (i + 1) * ring + j + 1, d = i * ring + j + 1;
      quads.insert(quads.end(), {a, b, c, d});
    }
  // Keep the front faces clockwise from outside whatever way the ring runs.
  Vector3 e1 = v[quads[1]] - v[quads[0]], e2 = v[quads[2]] - v[quads[0]];
  if (Vector3::Dot(Vector3::Cross(e1, e2), n[quads[0]]) < 0)
    for (std::size_t q = 0; q < quads.size(); q += 4) std::swap(quads[q + 1], quads[q + 3]);
  mesh->SetIndices(std::move(quads), MeshTopology::Quads);
  return mesh;
}

TEST_F(RenderTest, ConeAndCreamLookRight) {
  const int size = 512;
  auto picture = RenderTarget::Create(size, size);
  Camera* camera = AddCamera({0, 2.6f, -5.2f}, Color::Hex("FFE4EC"));
  camera->targetTexture = picture;
  camera->transform().SetRotation(Quaternion::Euler(20, 0, 0));
  camera->fieldOfView = 40;
  // Warm key light from the upper left, cool ambient.
  // Key plus ambient stay near 1.2 so pastel cream keeps its colour instead of burning
  // out to white on the lit side.
  AddLight(Vector3::Normalize({0.6f, -0.7f, 0.5f}), Color::Hex("FFF2DE"), 0.8f);
  RenderSettings::Get().ambientLight = Color::Hex("737B94");

  auto wafer = Material::Create("Standard");
  wafer->SetMainTexture(ss::WaffleTexture());
  wafer->mainTextureScale = {6, 3};
  wafer->SetFloat("_Specular", 0.05f);
  // Outside up to a rolled rim, a crease, then the inside back down.
  GameObject* cone = AddMesh(Primitives::Lathe({{0.02f, -1.6f}, {0.75f, 0.55f}, {0.78f, 0.62f}, {0.78f, 0.62f},
                                               {0.70f, 0.62f}, {0.70f, 0.62f}, {0.05f, -1.3f}},
                                              40, "cone"),
                             wafer, {0, 0, 0});
  (void)cone;
  auto cream = Material::Create("Cream");
  cream->SetColor("_Color1", Color::Hex("FF9EB5"));
  cream->SetColor("_Color2", Color::Hex("FFF3D6"));
  AddMesh(Swirl(0.62f, 1.45f, 3.2f, 0.26f), cream, {0, 0.62f, 0}, 8);

  graphics_->RenderFrame();
  Texture2D image(size, size);
  ASSERT_TRUE(graphics_->ReadPixels(picture.get(), 0, 0, size, size, image, 0, 0));
  const char* path = std::getenv("SS_RENDER_CHECK");
  EXPECT_TRUE(image.SavePNG(path ? path : "render-check.png"));

  // The wafer shows below the centre: warm, red above blue.
  RegionColor wafers = Mean(image, 246, 360, 20, 20);
  EXPECT_GT(wafers.r, wafers.b + 0.2f);
  // Both flavours show in the swirl above it.
  int pink = 0, vanilla = 0;
  for (int y = 120; y < 280; ++y)
    for (int x = 150; x < 362; ++x) {
      Color c = image.GetPixel(x, y);
      if (c.r > 0.7f && c.g < c.r - 0.2f && c.b > c.g) ++pink;
      if (c.r > 0.75f && c.g > 0.7f && c.b < c.g - 0.05f && c.r - c.g < 0.12f) ++vanilla;
    }
  EXPECT_GT(pink, 1500);
  EXPECT_GT(vanilla, 1500);
  // The lit left side of the cream is brighter than its right side.
  EXPECT_GT(Mean(image, 190, 250, 20, 20).luminance(), Mean(image, 320, 250, 20, 20).luminance());
}

}  // namespace
}  // namespace ss::test
