// The UI draws as an overlay of whichever renderer is current. A renderer that appears
// later takes the overlay over; an engine that ends takes it away from every renderer,
// so no renderer calls into a UI that is gone.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/gl/NullDevice.h"
#include "platform/render/Graphics.h"
#include "platform/ui/UiBuild.h"
#include "platform/ui/UiSystem.h"

namespace ss {
namespace {

constexpr float kDt = 1.0f / 60;

std::unique_ptr<Graphics> NullRenderer() {
  auto g = std::make_unique<Graphics>(std::make_unique<NullDevice>());
  g->UseOffscreenScreen(64, 64);
  return g;
}

// Draw calls of one frame of `g`: the full-screen picture below is the only thing drawn.
int DrawsOf(Graphics& g) {
  g.RenderFrame();
  return g.lastFrameStats().drawCalls;
}

TEST(UiOverlay, EndsWithTheEngineOnEveryRendererItWasOn) {
  std::unique_ptr<Graphics> first = NullRenderer();
  std::unique_ptr<Graphics> second;
  {
    Engine engine;
    Canvas* canvas = ui::CreateCanvas("canvas");
    ui::CreateImage("picture", canvas->gameObject(), Color::white(), {1080, 1920});
    engine.tick(kDt);
    EXPECT_GT(DrawsOf(*first), 0);
    // A second renderer becomes current (a restart of the window): the UI moves to it.
    second = NullRenderer();
    engine.tick(kDt);
    EXPECT_GT(DrawsOf(*second), 0);
    EXPECT_EQ(DrawsOf(*first), 0) << "the UI still draws through the renderer it left";
  }
  // The engine and its UI are gone; neither renderer may call into them.
  EXPECT_EQ(DrawsOf(*first), 0);
  EXPECT_EQ(DrawsOf(*second), 0);
}

TEST(UiOverlay, ComesBackOnANewRendererAfterItsRendererEnded) {
  Engine engine;
  Canvas* canvas = ui::CreateCanvas("canvas");
  ui::CreateImage("picture", canvas->gameObject(), Color::white(), {1080, 1920});
  std::unique_ptr<Graphics> renderer = NullRenderer();
  engine.tick(kDt);
  EXPECT_GT(DrawsOf(*renderer), 0);
  // The window closes and opens again: the new renderer may even take the old address.
  renderer.reset();
  engine.tick(kDt);
  renderer = NullRenderer();
  engine.tick(kDt);
  EXPECT_GT(DrawsOf(*renderer), 0);
}

}  // namespace
}  // namespace ss
