// Known scenes drawn headless into a render target, checked by region.
#include "RenderFixture.h"

namespace ss::test {
namespace {

// Draws small scenes and compares the mean colour of chosen pixel regions with the colour the
// scene should leave there. A test places a camera, adds meshes and lights, then calls Frame() for
// a picture; Mean() averages a rectangle of it and Near() compares two colours within a tolerance.
// The region at 30, 30 stands for the centre of the picture, where objects on the camera's axis
// land. Several tests change a material, a setting or a camera and call Frame() again, so they
// also check that the new state reaches the next picture.
TEST_F(RenderTest, EmptySceneShowsTheBackgroundColour) {
  Color background{0.8f, 0.4f, 0.1f, 1};
  AddCamera({0, 0, -5}, background);
  Texture2D picture = Frame();
  EXPECT_TRUE(Near(Mean(picture, 0, 0, kSize, kSize), background, 0.01f));
  EXPECT_TRUE(Near(Mean(picture, 0, 0, 4, 4), background, 0.01f));
}

TEST_F(RenderTest, ObjectInFrontOfTheCameraIsDrawnWhereItStands) {
  AddCamera();
  // A red box to the left of centre, green to the right: checks presence and that x is
  // not mirrored (the world is left-handed, +x is right on screen).
  AddMesh(Primitives::Box({1, 1, 1}), Unlit(Color::red()), {-1, 0, 0});
  AddMesh(Primitives::Box({1, 1, 1}), Unlit(Color::green()), {1, 0, 0});
  Texture2D picture = Frame();
  EXPECT_TRUE(Near(Mean(picture, 14, 30, 4, 4), Color::red()));
  EXPECT_TRUE(Near(Mean(picture, 46, 30, 4, 4), Color::green()));
  // Above and between the two boxes the camera's default background must still show.
  EXPECT_TRUE(Near(Mean(picture, 30, 2, 4, 4), Color(0.1f, 0.2f, 0.3f)));
}

TEST_F(RenderTest, ReadBackPutsTheTopOfTheSceneInRowZero) {
  AddCamera();
  // Six units wide, so the bar crosses the sampled columns whatever happens to x; only the
  // vertical order is under test.
  AddMesh(Primitives::Box({6, 1, 1}), Unlit(Color::red()), {0, 1, 0});
  AddMesh(Primitives::Box({6, 1, 1}), Unlit(Color::blue()), {0, -1, 0});
  Texture2D picture = Frame();
  // Rows 14 to 16 and 47 to 49 mirror each other in a 64-row picture, so an upside-down read-back
  // would swap red and blue here.
  EXPECT_TRUE(Near(Mean(picture, 28, 14, 8, 3), Color::red()));
  EXPECT_TRUE(Near(Mean(picture, 28, 47, 8, 3), Color::blue()));
}

TEST_F(RenderTest, LitSideIsBrighterThanTheSideAwayFromTheLight) {
  AddCamera();
  // Light travelling to +x: the sphere's left half (facing −x) is lit.
  AddLight({1, 0, 0});
  auto white = Material::Create("Standard");
  // No highlight, so the luminance comes from the diffuse and ambient terms alone.
  white->SetFloat("_Specular", 0);
  AddMesh(Primitives::Sphere(1.5f, 32, 24), white);
  Texture2D picture = Frame();
  RegionColor left = Mean(picture, 10, 30, 4, 4);
  RegionColor right = Mean(picture, 50, 30, 4, 4);
  EXPECT_GT(left.luminance(), 0.7f);
  // Away from the light only the ambient term (0.2) is left.
  EXPECT_NEAR(right.luminance(), 0.2f, 0.05f);
}

TEST_F(RenderTest, LightColourAndIntensityScaleTheLitSide) {
  AddCamera();
  AddLight({0, 0, 1}, Color(1, 0.5f, 0, 1), 0.5f);
  // With the ambient term gone, the light is the only contribution: (1, 0.5, 0) × 0.5 gives (0.5,
  // 0.25, 0).
  RenderSettings::Get().ambientLight = Color::black();
  auto white = Material::Create("Standard");
  white->SetFloat("_Specular", 0);
  AddMesh(Primitives::Box({2, 2, 2}), white);
  Texture2D picture = Frame();
  // The face towards the camera faces the light head-on: colour × intensity.
  EXPECT_TRUE(Near(Mean(picture, 30, 30, 4, 4), Color(0.5f, 0.25f, 0), 0.02f));
}

// One camera mask against one object layer: the object is drawn when bit number layer is set in
// mask.
struct LayerCase {
  std::uint32_t mask;
  int layer;
  bool visible;
};

class LayerMaskTest : public RenderTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerMaskTest, CameraDrawsOnlyTheLayersInItsMask) {
  const LayerCase& c = GetParam();
  Camera* camera = AddCamera();
  camera->cullingMask = c.mask;
  // The empty braces keep the object at the origin; they are there to reach the layer argument.
  AddMesh(Primitives::Box({2, 2, 2}), Unlit(Color::white()), {}, c.layer);
  Texture2D picture = Frame();
  bool drawn = Near(Mean(picture, 30, 30, 4, 4), Color::white());
  // std::hex stays in force on a stream, so std::dec must come before the layer or 31 would print
  // as 1f.
  EXPECT_EQ(drawn, c.visible) << "mask " << std::hex << c.mask << " layer " << std::dec << c.layer;
}

// Pairs a full mask, a mask lacking just bit 8, one holding just bit 8, the highest bit and an
// empty mask. The shifts use 1u so that bit 31 stays in unsigned arithmetic.
INSTANTIATE_TEST_SUITE_P(Layers, LayerMaskTest,
                         ::testing::Values(LayerCase{0xffffffffu, 8, true}, LayerCase{~(1u << 8), 8, false},
                                           LayerCase{1u << 8, 8, true}, LayerCase{1u << 8, 0, false},
                                           LayerCase{1u << 31, 31, true}, LayerCase{0, 0, false}));

// Quads (a, b, c, d) wind clockwise for the viewer that sees their front.
MeshPtr FrontFacingQuad() {
  auto mesh = std::make_shared<Mesh>("quad");
  // Top left, top right, bottom right, bottom left as seen from −z, where the camera stands:
  // clockwise, so that side is the front.
  mesh->SetVertices({{-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0}});
  mesh->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
  mesh->SetIndices({0, 1, 2, 3}, MeshTopology::Quads);
  return mesh;
}

// A quad turned by yaw and whether its front still faces the camera; past 90 degrees the back
// comes round.
struct WindingCase {
  const char* name;
  float yaw;  // degrees the quad turns about y
  bool visible;
};

class QuadWindingTest : public RenderTest, public ::testing::WithParamInterface<WindingCase> {};

TEST_P(QuadWindingTest, QuadIsDrawnFromTheFrontAndCulledFromTheBack) {
  AddCamera();
  GameObject* quad = AddMesh(FrontFacingQuad(), Unlit(Color::white()));
  // At 60 degrees the quad looks about half as wide (cos 60° = 0.5) but still covers the centre
  // region.
  quad->transform().SetRotation(Quaternion::Euler(0, GetParam().yaw, 0));
  Texture2D picture = Frame();
  EXPECT_EQ(Near(Mean(picture, 30, 30, 4, 4), Color::white()), GetParam().visible) << GetParam().name;
}

// Test names may hold no spaces, so the first letter of each case's name picks a short one. The
// names must stay unique: a second case starting with 'f' or 'b', or another with a different
// letter, would clash.
INSTANTIATE_TEST_SUITE_P(Winding, QuadWindingTest,
                         ::testing::Values(WindingCase{"front", 0, true}, WindingCase{"back", 180, false},
                                           WindingCase{"turned but still front", 60, true}),
                         [](const auto& info) { return std::string(info.param.name[0] == 'f' ? "front" : info.param.name[0] == 'b' ? "back" : "turned"); });

TEST_F(RenderTest, DoubleSidedMaterialShowsTheBackOfAQuad) {
  AddCamera();
  auto material = Unlit(Color::white());
  material->cull = CullMode::None;
  GameObject* quad = AddMesh(FrontFacingQuad(), material);
  // The same half turn that makes the quad vanish in QuadWindingTest; with culling off it has to
  // stay visible.
  quad->transform().SetRotation(Quaternion::Euler(0, 180, 0));
  EXPECT_TRUE(Near(Mean(Frame(), 30, 30, 4, 4), Color::white()));
}

TEST_F(RenderTest, PrimitivesShowTheirOutsideToTheCamera) {
  // Each primitive alone, front on: a culled (inside-out) builder would leave the
  // background in the centre.
  const std::pair<const char*, MeshPtr> meshes[] = {
      {"box", Primitives::Box({2, 2, 2})},
      {"sphere", Primitives::Sphere(1)},
      {"capsule", Primitives::Capsule(0.8f, 2.5f)},
      {"cylinder", Primitives::Cylinder(1, 2)},
      {"lathe", Primitives::Lathe({{0, -1}, {1, 0}, {0, 1}})},
      {"quad", Primitives::Quad(2, 2)},
  };
  Camera* camera = AddCamera();
  // Raised by 0.5 over a distance of 5, the camera looks down by about 6 degrees. The position is
  // set before LookAt so that the aim is taken from the new place.
  camera->transform().SetPosition({0, 0.5f, -5});
  camera->transform().LookAt({0, 0, 0});
  for (const auto& [name, mesh] : meshes) {
    GameObject* o = AddMesh(mesh, Unlit(Color::white()));
    EXPECT_TRUE(Near(Mean(Frame(), 30, 30, 4, 4), Color::white())) << name;
    // Removed before the next round, or this white shape would hide a primitive that fails to
    // draw.
    DestroyImmediate(o);
  }
}

TEST_F(RenderTest, NearerObjectHidesTheOneBehindIt) {
  AddCamera();
  // The blue box reaches 2 units to each side and the red one 0.5, so the centre tests the overlap
  // and column 10 shows blue beside the red.
  AddMesh(Primitives::Box({4, 2, 0.2f}), Unlit(Color::blue()), {0, 0, 2});
  AddMesh(Primitives::Box({1, 1, 0.2f}), Unlit(Color::red()), {0, 0, 0});
  Texture2D picture = Frame();
  EXPECT_TRUE(Near(Mean(picture, 30, 30, 4, 4), Color::red()));
  EXPECT_TRUE(Near(Mean(picture, 10, 30, 4, 4), Color::blue()));
}

TEST_F(RenderTest, HigherDepthCameraDrawsOverTheLowerOne) {
  Camera* back = AddCamera({0, 0, -5}, Color::red());
  back->depth = 0;
  Camera* front = AddCamera({0, 0, -5}, Color::green());
  front->depth = 1;
  // Both cameras fill the whole picture with their background, so its colour tells which one drew
  // last.
  EXPECT_TRUE(Near(Mean(Frame(), 0, 0, kSize, kSize), Color::green()));
  // Depth 2 now beats 1: the order has to follow the current depths, not the order in which the
  // cameras were added.
  back->depth = 2;
  EXPECT_TRUE(Near(Mean(Frame(), 0, 0, kSize, kSize), Color::red()));
}

TEST_F(RenderTest, DisabledCameraRendersOnlyWhenAsked) {
  Camera* camera = AddCamera({0, 0, -5}, Color::blue());
  camera->SetEnabled(false);
  auto picture = RenderTarget::Create(32, 32);
  camera->targetTexture = picture;
  AddMesh(Primitives::Box({2, 2, 2}), Unlit(Color::white()));
  // Calls RenderFrame directly because the picture of interest is the camera's own target, which
  // is read back below, and not what Frame() returns.
  graphics_->RenderFrame();
  Texture2D before(32, 32);
  graphics_->ReadPixels(picture.get(), 0, 0, 32, 32, before, 0, 0);
  EXPECT_FALSE(Near(Mean(before, 0, 0, 4, 4), Color::blue())) << "a disabled camera drew in the frame";
  // An explicit Render() draws although the camera is still disabled.
  camera->Render();
  auto sprite = Sprite::FromRenderTarget(*picture);
  // The lines below dereference the texture, so the test stops here without one.
  ASSERT_TRUE(sprite->texture());
  EXPECT_EQ(sprite->texture()->width(), 32);
  EXPECT_TRUE(Near(Mean(*sprite->texture(), 0, 0, 4, 4), Color::blue()));
  EXPECT_TRUE(Near(Mean(*sprite->texture(), 14, 14, 4, 4), Color::white()));
}

TEST_F(RenderTest, MaterialColourChangeShowsInTheNextFrame) {
  AddCamera();
  auto material = Unlit(Color::red());
  AddMesh(Primitives::Box({2, 2, 2}), material);
  // This frame has to come before the change, so that the renderer has already drawn the material
  // in red once.
  EXPECT_TRUE(Near(Mean(Frame(), 30, 30, 4, 4), Color::red()));
  material->SetColor(Color::green());
  EXPECT_TRUE(Near(Mean(Frame(), 30, 30, 4, 4), Color::green()));
}

TEST_F(RenderTest, FogTintsDistantObjectsTowardsTheFogColour) {
  AddCamera();
  // A black object under white fog makes the luminance equal to the fog's share: 4 of 8 units
  // gives 0.5.
  AddMesh(Primitives::Box({2, 2, 2}), Unlit(Color::black()), {0, 0, 0});
  RenderSettings& settings = RenderSettings::Get();
  settings.fog = true;
  settings.fogColor = Color::white();
  settings.fogMode = FogMode::Linear;
  settings.fogStartDistance = 0;
  settings.fogEndDistance = 8;
  // The front face is 4 units away: half-way into the fog.
  EXPECT_NEAR(Mean(Frame(), 30, 30, 4, 4).luminance(), 0.5f, 0.05f);
  settings.fog = false;
  EXPECT_NEAR(Mean(Frame(), 30, 30, 4, 4).luminance(), 0.0f, 0.02f);
}

}  // namespace
}  // namespace ss::test
