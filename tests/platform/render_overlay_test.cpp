// Overlays are registrations: each stays while its handle does, and the overlays may end
// or add overlays while they draw without disturbing the walk.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/gl/NullDevice.h"
#include "platform/render/Graphics.h"

namespace ss {
namespace {

std::unique_ptr<Graphics> NullRenderer() {
  auto g = std::make_unique<Graphics>(std::make_unique<NullDevice>());
  g->UseOffscreenScreen(16, 16);
  return g;
}

TEST(Overlay, StaysWhileItsHandleDoesAndTheHandleMayOutliveTheRenderer) {
  auto g = NullRenderer();
  int draws = 0;
  Registration overlay = g->AddOverlay(0, [&](Batch2D&) { ++draws; });
  g->RenderFrame();
  EXPECT_EQ(draws, 1);
  EXPECT_TRUE(g->Issued(overlay));
  overlay.Reset();
  g->RenderFrame();
  EXPECT_EQ(draws, 1);
  EXPECT_EQ(g->overlayCount(), 0u);

  Registration late = g->AddOverlay(0, [&](Batch2D&) { ++draws; });
  g.reset();
  EXPECT_FALSE(late.active());
  late.Reset();  // the renderer is gone: nothing to end, nothing called
}

TEST(Overlay, OverlaysMayEndAndAddOverlaysWhileTheyDraw) {
  auto g = NullRenderer();
  std::string order;
  Registration a, b, c;
  b = g->AddOverlay(1, [&](Batch2D&) { order += 'b'; });
  a = g->AddOverlay(0, [&](Batch2D&) {
    order += 'a';
    // Ends the overlay after it and itself, and adds one below both.
    b.Reset();
    c = g->AddOverlay(-1, [&](Batch2D&) { order += 'c'; });
    a.Reset();
  });
  g->RenderFrame();
  EXPECT_EQ(order, "a") << "an overlay ended during the walk still drew, or one added drew at once";
  g->RenderFrame();
  EXPECT_EQ(order, "ac");
  EXPECT_EQ(g->overlayCount(), 1u);
}

}  // namespace
}  // namespace ss
