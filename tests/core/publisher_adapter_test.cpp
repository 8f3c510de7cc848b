// The controller's publisher port: without an installed publisher it keeps the seam's
// answers; with one it forwards, and a native block's placeholder reaches it as screen
// pixels (origin bottom-left), laid out even while its panel is still hidden.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/PublisherAdapter.h"
#include "platform/app/LaunchOptions.h"
#include "platform/core/Engine.h"
#include "platform/services/Publisher.h"
#include "platform/ui/UiBuild.h"

namespace ss {
namespace {

// Keeps a text line for each order it is given, in the order they arrive, so a test can compare
// the whole sequence at once. Its answers are fixed, and the methods with empty bodies leave no
// trace in the list.
class NoticingPublisher final : public Publisher {
 public:
  std::vector<std::string> calls;
  Rect lastRect;
  // Just one position is ready, which lets a test see both answers and so prove that the
  // position's name is passed through.
  bool IsAdReady(const std::string& p) override { return p == "gold_tpql"; }
  void OpenAd(const std::string& p, AdCallback) override { calls.push_back("open " + p); }
  // The suffix makes the whenReady flag visible in the list. The rectangle is kept apart from the
  // text, and each native call overwrites the one before.
  void OpenNativeAd(const std::string& p, Rect r, bool whenReady) override {
    calls.push_back("native " + p + (whenReady ? " when ready" : ""));
    lastRect = r;
  }
  void CloseAd(const std::string& p) override { calls.push_back("close " + p); }
  bool AdShowing() const override { return false; }
  std::string ChannelName() const override { return "vivo"; }
  std::string CustomSwitch(const std::string&) const override { return {}; }
  void FetchGameParams(int, FetchCallback) override {}
  std::string GameParam(const std::string&) const override { return {}; }
  std::optional<std::string> LocalConfig(const std::string&) const override { return std::nullopt; }
  std::string BuyUserId() const override { return {}; }
  std::string UserNumber() const override { return {}; }
  std::string AppId() const override { return {}; }
  bool StatisticsPresent() const override { return true; }
  void CustomEvent(const std::string& n) override { calls.push_back("event " + n); }
  // Records the same text as the overload above, so the list does not tell which of the two was
  // called.
  void CustomEvent(const std::string& n, const std::string&) override { calls.push_back("event " + n); }
  void LevelStartRecord(const std::string&) override {}
  void LevelFinishRecord(const std::string& n, const std::string&) override { calls.push_back("finish " + n); }
  bool HasExitDialog() const override { return true; }
  void OpenExitDialog() override {}
  void QuitApp() override {}
  bool HasMoreGames() const override { return true; }
  void OpenMoreGames() override {}
  void OpenAgreement() override {}
  void OpenPrivacy() override {}
  void OpenFeedback() override {}
  void OpenStorePage(const std::string& id) override { calls.push_back("store " + id); }
  void OpenPublisherPage(const std::string&, const std::string&, const std::string&, const std::string&) override {}
  void OpenDebugDialog() override {}
  void SetPauseHook(PauseHook) override {}
};

class PublisherAdapterTest : public ::testing::Test {
 protected:
  // The installed publisher and the launch options are static state that outlives the fixture.
  // Without this reset the next test would start with this one's publisher or channel, and the
  // test without a publisher would depend on the order of the run.
  void TearDown() override {
    Publisher::Install(nullptr);
    LaunchOptions::SetCurrent(LaunchOptions{});
  }
  Engine engine;
};

TEST_F(PublisherAdapterTest, WithoutAPublisherItIsTheSeam) {
  auto port = MakePublisherPort();
  EXPECT_FALSE(port->Present());
  EXPECT_EQ(port->ChannelName(), "local");
  LaunchOptions options;
  options.channel = "oppo";
  LaunchOptions::SetCurrent(options);
  // The port was made before the options were set, so the channel has to be looked up at each call
  // and not stored when the port is made.
  EXPECT_EQ(port->ChannelName(), "oppo");
  EXPECT_FALSE(port->IsReady("gold_tpql"));
  EXPECT_FALSE(port->HasExitDialog());
  EXPECT_FALSE(port->ShowMoreGames());
  port->OpenAd("banner");
  port->ReportCustomEvent("app_home_show");  // nowhere to go, and no harm
}

TEST_F(PublisherAdapterTest, ItForwardsToTheInstalledPublisher) {
  // The test keeps its own shared pointer so that it can read the recorded calls after handing the
  // publisher over.
  auto publisher = std::make_shared<NoticingPublisher>();
  Publisher::Install(publisher);
  auto port = MakePublisherPort();
  EXPECT_TRUE(port->Present());
  EXPECT_EQ(port->ChannelName(), "vivo");
  EXPECT_TRUE(port->IsReady("gold_tpql"));
  EXPECT_FALSE(port->IsReady("level_win"));
  EXPECT_TRUE(port->HasExitDialog());
  EXPECT_TRUE(port->ShowMoreGames());
  // Without a placeholder object the request must arrive as a plain ad, "open level_win", not as a
  // native block.
  port->OpenAd("level_win");
  port->CloseAd("load_msg");
  port->ReportCustomEvent("app_home_show");
  port->ReportLevel("L_3", "");
  port->OpenStorePage("com.example.app");
  // Comparing the whole list checks the order too, and that no further recorded call slipped in. A
  // level report arrives as a finish record; its value is not part of the recorded text.
  EXPECT_EQ(publisher->calls, (std::vector<std::string>{"open level_win", "close load_msg", "event app_home_show",
                                                        "finish L_3", "store com.example.app"}));
}

TEST_F(PublisherAdapterTest, ANativeBlocksPlaceholderBecomesScreenPixelsFromTheBottomLeft) {
  auto publisher = std::make_shared<NoticingPublisher>();
  Publisher::Install(publisher);
  // A phone-shaped surface at half the reference size: 0.5 pixels per canvas unit.
  engine.screenWidth = 540;
  engine.screenHeight = 960;
  Canvas* canvas = ui::CreateCanvas("canvas");
  GameObject* panel = ui::CreateRect("panel", canvas->gameObject())->gameObject();
  // The panel fills the canvas, so the placeholder's bottom anchor lies on the bottom edge of the
  // screen.
  RectOf(panel)->Stretch();
  RectTransform* rect = ui::CreateRect("nativeRect", panel, {900, 150});
  rect->SetAnchor({0.5f, 0});
  rect->SetAnchoredPosition({0, 122});
  // No frame is ticked in this test either, so the rectangle can be right only if the request
  // itself brings the layout up to date.
  panel->SetActive(false);  // the panel is shown just after the block is asked for

  auto port = MakePublisherPort();
  // The fake reports neither position as ready, yet both requests must reach it: the port leaves
  // that decision to the publisher.
  port->OpenAd("load_msg", rect->gameObject(), false);
  port->OpenAd("mini_video", rect->gameObject(), true);
  ASSERT_EQ(publisher->calls, (std::vector<std::string>{"native load_msg", "native mini_video when ready"}));
  // Centred on x; its centre 122 units up, so its bottom at 47 units: 23.5 pixels.
  EXPECT_FLOAT_EQ(publisher->lastRect.x, 45);
  EXPECT_FLOAT_EQ(publisher->lastRect.y, 23.5f);
  // 900 by 150 units at 0.5 give 450 by 75 pixels. Centred on a surface 540 wide, that leaves (540
  // - 450) / 2 = 45 pixels on the left.
  EXPECT_FLOAT_EQ(publisher->lastRect.width, 450);
  EXPECT_FLOAT_EQ(publisher->lastRect.height, 75);
}

}  // namespace
}  // namespace ss
