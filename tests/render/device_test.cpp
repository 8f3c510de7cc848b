// The GL device under a real headless context: state cache, context loss, UI shapes.
#include "RenderFixture.h"

namespace ss::test {
namespace {

TEST_F(RenderTest, RepeatedFrameOfTheSameSceneSetsAlmostNoGlState) {
  AddCamera();
  auto material = Unlit(Color::red());
  for (int i = 0; i < 10; ++i) AddMesh(Primitives::Box({0.3f, 0.3f, 0.3f}), material, {i * 0.4f - 2, 0, 0});
  graphics_->RenderFrame();
  auto& gl = static_cast<GlDevice&>(graphics_->device());
  std::uint64_t before = gl.stateCache().callCount();
  graphics_->RenderFrame();
  std::uint64_t perFrame = gl.stateCache().callCount() - before;
  // Ten draws with one pipeline and one material: per draw only the mesh's buffers and
  // attribute pointers change (about 5 calls), plus a handful for the pass; a cache that
  // re-set blend, depth, cull and program per draw would need several times that.
  EXPECT_EQ(graphics_->lastFrameStats().drawCalls, 10);
  EXPECT_LE(perFrame, 10u * 5 + 10);
}

TEST_F(RenderTest, SceneDrawsAgainAfterTheContextIsLost) {
  AddCamera();
  auto texture = std::make_shared<Texture2D>(2, 2, Color::green());
  auto material = Unlit(Color::white());
  material->SetMainTexture(texture);
  AddMesh(Primitives::Box({2, 2, 2}), material);
  ASSERT_TRUE(Near(Mean(Frame(), 30, 30, 4, 4), Color::green()));

  graphics_->OnContextLost();
  ASSERT_TRUE(context_->Recreate());
  ASSERT_TRUE(graphics_->OnContextRestored());
  // Shaders, targets, the mesh and the texture all come back in the new context.
  Texture2D after = Frame();
  EXPECT_TRUE(Near(Mean(after, 30, 30, 4, 4), Color::green()));
  EXPECT_TRUE(Near(Mean(after, 0, 0, 4, 4), Color(0.1f, 0.2f, 0.3f)));
}

TEST_F(RenderTest, UiCircleIsRoundAndDrawnOverTheScene) {
  AddCamera({0, 0, -5}, Color::black());
  Registration overlay = graphics_->AddOverlay(0, [](Batch2D& batch) {
    // A 40 px circle in the middle of the 64 px screen.
    batch.Submit({.rect = {12, 12, 40, 40}, .color = Color::red(), .cornerRadius = 20});
  });
  graphics_->RenderFrame();
  Texture2D screen;
  ASSERT_TRUE(graphics_->ReadScreen(screen));
  EXPECT_TRUE(Near(Mean(screen, 30, 30, 4, 4), Color::red()));
  EXPECT_TRUE(Near(Mean(screen, 30, 14, 4, 2), Color::red()));   // inside near the top edge
  EXPECT_TRUE(Near(Mean(screen, 13, 13, 3, 3), Color::black()));  // the square's corner is cut away
}

TEST_F(RenderTest, UiOutlineLeavesTheMiddleOpen) {
  AddCamera({0, 0, -5}, Color::black());
  Registration overlay = graphics_->AddOverlay(0, [](Batch2D& batch) {
    batch.Submit({.rect = {8, 8, 48, 48}, .color = Color::white(), .cornerRadius = 8, .border = 4});
  });
  graphics_->RenderFrame();
  Texture2D screen;
  ASSERT_TRUE(graphics_->ReadScreen(screen));
  EXPECT_TRUE(Near(Mean(screen, 30, 9, 4, 2), Color::white()));
  EXPECT_TRUE(Near(Mean(screen, 28, 28, 8, 8), Color::black()));
}

TEST_F(RenderTest, UiShowsAPictureAndAScissorClipsIt) {
  AddCamera({0, 0, -5}, Color::black());
  auto picture = std::make_shared<Texture2D>(2, 2);
  // Top row blue, bottom row yellow: the picture must not come out upside down.
  picture->SetPixel(0, 0, Color::blue());
  picture->SetPixel(1, 0, Color::blue());
  picture->SetPixel(0, 1, Color(1, 1, 0));
  picture->SetPixel(1, 1, Color(1, 1, 0));
  Registration overlay = graphics_->AddOverlay(0, [&](Batch2D& batch) {
    batch.SetScissor({0, 0, 32, 64});  // left half only
    batch.Submit({.rect = {0, 0, 64, 64}, .texture = picture});
  });
  graphics_->RenderFrame();
  Texture2D screen;
  ASSERT_TRUE(graphics_->ReadScreen(screen));
  EXPECT_TRUE(Near(Mean(screen, 4, 4, 8, 8), Color::blue(), 0.05f));
  EXPECT_TRUE(Near(Mean(screen, 4, 52, 8, 8), Color(1, 1, 0), 0.05f));
  EXPECT_TRUE(Near(Mean(screen, 44, 4, 8, 8), Color::black()));
}

// A UI batch binds its pictures to several texture units; a picture changed afterwards must
// be uploaded into itself, not into whatever the last unit of that batch holds.
TEST_F(RenderTest, APictureChangedAfterABatchOfSeveralPicturesIsUploadedIntoItself) {
  AddCamera({0, 0, -5}, Color::black());
  auto left = std::make_shared<Texture2D>(1, 1);
  left->SetPixel(0, 0, Color::red());
  auto right = std::make_shared<Texture2D>(1, 1);
  right->SetPixel(0, 0, Color::blue());
  Registration overlay = graphics_->AddOverlay(0, [&](Batch2D& batch) {
    batch.Submit({.rect = {0, 0, 32, 64}, .texture = left});
    batch.Submit({.rect = {32, 0, 32, 64}, .texture = right});
  });
  graphics_->RenderFrame();
  // Both the same size and a new size: the two kinds of upload.
  for (int size : {1, 4}) {
    SCOPED_TRACE(size);
    const Color now = size == 1 ? Color::green() : Color(1, 1, 0);
    left->Resize(size, size);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) left->SetPixel(x, y, now);
    left->MarkChanged();
    graphics_->RenderFrame();
    Texture2D screen;
    ASSERT_TRUE(graphics_->ReadScreen(screen));
    EXPECT_TRUE(Near(Mean(screen, 8, 24, 8, 8), now, 0.05f));
    EXPECT_TRUE(Near(Mean(screen, 44, 24, 8, 8), Color::blue(), 0.05f));
  }
}

TEST_F(RenderTest, UiShowsWhatACameraRenderedIntoATargetTheRightWayUp) {
  Camera* studio = AddCamera();
  auto shot = RenderTarget::Create(kSize, kSize);
  studio->targetTexture = shot;
  AddMesh(Primitives::Box({6, 1, 1}), Unlit(Color::red()), {0, 1, 0});
  studio->Render();
  studio->SetEnabled(false);
  Registration overlay = graphics_->AddOverlay(0, [&](Batch2D& batch) {
    batch.Submit({.rect = {0, 0, kSize, kSize}, .target = shot});
  });
  graphics_->RenderFrame();
  Texture2D screen;
  ASSERT_TRUE(graphics_->ReadScreen(screen));
  EXPECT_TRUE(Near(Mean(screen, 28, 14, 8, 3), Color::red()));
  EXPECT_FALSE(Near(Mean(screen, 28, 47, 8, 3), Color::red()));
}

}  // namespace
}  // namespace ss::test
