// The publisher's ads drawn by the real GL path (headless EGL) over a game screen: a
// rewarded video's card covers the game with the video, its countdown ring and seconds,
// and the game shows again once it is over; the banner is a strip along the bottom edge.
// Writes the pictures (to $SS_PUBLISHER_RENDER_CHECK_DIR, else the working folder) so a
// person can look at them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/gl/GlDevice.h"
#include "platform/gl/HeadlessContext.h"
#include "platform/render/Graphics.h"
#include "platform/ui/UiBuild.h"
#include "platform/ui/UiSystem.h"
#include "render/RenderFixture.h"
#include "services/AdLayer.h"
#include "services/LocalPublisher.h"

namespace ss::test {
namespace {

constexpr int kWidth = 540, kHeight = 960;

class PublisherRender : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    context_ = HeadlessContext::Create(&why);
    if (!context_) GTEST_SKIP() << "no EGL surfaceless display: " << why;
    auto device = std::make_unique<GlDevice>();
    ASSERT_TRUE(device->ok());
    graphics_ = std::make_unique<Graphics>(std::move(device));
    ASSERT_TRUE(graphics_->ok());
    graphics_->UseOffscreenScreen(kWidth, kHeight);
    engine_ = std::make_unique<Engine>();
    engine_->screenWidth = kWidth;
    engine_->screenHeight = kHeight;
    // A game screen under the ads: a white card on the shop's pink.
    Canvas* game = ui::CreateCanvas("game", 0);
    Image* wall = ui::CreateImage("wall", game->gameObject(), Color::Hex("FFD9E6"), {});
    RectOf(wall->gameObject())->Stretch();
    ui::CreateImage("card", game->gameObject(), Color::white(), {1000, 1800});
    PublisherConfig config = PublisherConfig::Defaults();
    config.ads["gold_tpql"].videoSeconds = 2;
    publisher_ = std::make_shared<LocalPublisher>(config);
  }
  void TearDown() override {
    publisher_.reset();
    engine_.reset();
    graphics_.reset();
    context_.reset();
  }
  Texture2D Frame(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_->tick(1.0f / 60);
    graphics_->RenderFrame();
    Texture2D out(kWidth, kHeight);
    EXPECT_TRUE(graphics_->ReadScreen(out));
    return out;
  }
  void Save(const Texture2D& picture, const std::string& name) {
    const char* dir = std::getenv("SS_PUBLISHER_RENDER_CHECK_DIR");
    picture.SavePNG((dir ? std::string(dir) + "/" : std::string()) + name);
  }
  // Surface-pixel bounds (y down) of an element of the ad layer.
  Rect PixelRect(const char* path) {
    Transform* t = publisher_->layer()->gameObject()->transform().Find(path);
    EXPECT_TRUE(t) << path;
    if (!t) return {};
    const RectTransform& rt = *RectOf(&t->gameObject());
    const Rect b = rt.canvasBounds();
    const float s = rt.canvas()->scaleFactor();
    return Rect::MinMax(b.xMin() * s, kHeight - b.yMax() * s, b.xMax() * s, kHeight - b.yMin() * s);
  }
  static float Luminance(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

  std::unique_ptr<HeadlessContext> context_;
  std::unique_ptr<Graphics> graphics_;
  std::unique_ptr<Engine> engine_;
  std::shared_ptr<LocalPublisher> publisher_;
};

TEST_F(PublisherRender, APictureTakenDuringARewardedVideoShowsItsCardAndCountdown) {
  const Texture2D before = Frame();
  ASSERT_TRUE(Near(Mean(before, kWidth / 2 - 10, kHeight / 2 - 10, 20, 20), Color::white()));

  AdResult answer = AdResult::NotReady;
  publisher_->OpenAd("gold_tpql", [&](AdResult r) { answer = r; });
  const Texture2D during = Frame(30);
  Save(during, "publisher-rewarded.png");

  // The video's colour in its lower left, clear of the drifting shapes and the bar.
  const Rect video = PixelRect("cover/video");
  ASSERT_GT(video.width, 400);
  EXPECT_TRUE(Near(Mean(during, static_cast<int>(video.x) + 20, static_cast<int>(video.yMax()) - 120, 30, 30),
                   Color::Hex("4FC3F7"), 0.05f));
  // The game's white card is hidden under the backdrop beside the video.
  EXPECT_LT(Mean(during, 4, kHeight / 2, 10, 10).luminance(), 0.15f);
  // The countdown: a white ring with the seconds inside, on a dark dial.
  const Rect dial = PixelRect("cover/countdown");
  ASSERT_GT(dial.width, 40);
  int white = 0, dark = 0;
  for (int y = static_cast<int>(dial.y); y < static_cast<int>(dial.yMax()); ++y)
    for (int x = static_cast<int>(dial.x); x < static_cast<int>(dial.xMax()); ++x) {
      const float l = Luminance(during.GetPixel(x, y));
      white += l > 0.85f;
      dark += l < 0.15f;
    }
  const int area = static_cast<int>(dial.width * dial.height);
  EXPECT_GT(white, area / 10) << "the ring and the digit";
  EXPECT_GT(dark, area / 4) << "the dial";
  // And the close button in the top right corner.
  const Rect close = PixelRect("cover/close");
  EXPECT_GT(Mean(during, static_cast<int>(close.center().x) - 8, static_cast<int>(close.y) + 6, 16, 6).luminance(), 0.8f);

  // Watched to its end: the card is gone and the game shows again.
  const Texture2D after = Frame(120);
  EXPECT_EQ(answer, AdResult::Success);
  EXPECT_TRUE(Near(Mean(after, kWidth / 2 - 10, kHeight / 2 - 10, 20, 20), Color::white()));
}

TEST_F(PublisherRender, TheBannerIsAStripAlongTheBottomEdge) {
  publisher_->OpenAd("banner");
  const Texture2D picture = Frame(2);
  Save(picture, "publisher-banner.png");
  const Rect strip = PixelRect("banner");
  EXPECT_NEAR(strip.yMax(), kHeight, 1);
  EXPECT_NEAR(strip.width, kWidth, 1);
  EXPECT_NEAR(strip.height, AdLayer::kBannerHeight * kHeight / 1920.0f, 1);
  // White with its blue top edge; the game above it unchanged.
  EXPECT_TRUE(Near(Mean(picture, kWidth - 40, static_cast<int>(strip.yMax()) - 20, 20, 10), Color::white()));
  EXPECT_TRUE(Near(Mean(picture, kWidth - 40, static_cast<int>(strip.y), 20, 2), Color::Hex("4FC3F7"), 0.08f));
  EXPECT_TRUE(Near(Mean(picture, kWidth / 2 - 10, static_cast<int>(strip.y) - 40, 20, 20), Color::white()));
}

}  // namespace
}  // namespace ss::test
