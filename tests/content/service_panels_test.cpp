// The service panels in the game scene: the exit panel on the back key (the publisher's
// own dialog when it has one, else one copy of "ExitPanel"), its buttons and the mini
// video's return; the service links and the feedback text; the hidden ten-tap button; and
// the colour panel's picker retinting the ground while it is dragged.
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game_scene_fixture.h"
#include "platform/app/LaunchOptions.h"
#include "platform/log/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/Publisher.h"
#include "support/SilentPublisher.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/Label.h"
#include "ui/ExitPanelUI.h"
#include "ui/FeedbackBtn.h"
#include "ui/MultiClickButton.h"

namespace ss::test {
namespace {

// A publisher that notes the service calls the panels make.
class ServicePublisher final : public test::SilentPublisher {
 public:
  bool exitDialog = false;
  // Left empty, LocalConfig answers nothing for "Feedback", the same as for a key it does not
  // know, so the caller has to look for its text elsewhere.
  std::optional<std::string> feedback;
  std::vector<std::string> calls;  // "ad:<position>", "native:<position>", "close:<position>", page names
  // Counts whole-string matches, so "close:mini_video" and "native:mini_video" are told apart.
  // Each comparison adds 0 or 1 to the sum.
  int Count(const std::string& call) const {
    int n = 0;
    for (const std::string& c : calls) n += c == call;
    return n;
  }

  // The callback is dropped, so nothing that waits for an ad to end is run by this publisher. Only
  // the opening is noted.
  void OpenAd(const std::string& position, AdCallback) override { calls.push_back("ad:" + position); }
  void OpenNativeAd(const std::string& position, Rect, bool) override { calls.push_back("native:" + position); }
  void CloseAd(const std::string& position) override { calls.push_back("close:" + position); }
  std::optional<std::string> LocalConfig(const std::string& key) const override {
    return key == "Feedback" ? feedback : std::nullopt;
  }
  bool HasExitDialog() const override { return exitDialog; }
  void OpenExitDialog() override { calls.push_back("exitDialog"); }
  void QuitApp() override { calls.push_back("quit"); }
  bool HasMoreGames() const override { return true; }
  void OpenMoreGames() override { calls.push_back("moreGames"); }
  void OpenAgreement() override { calls.push_back("agreement"); }
  void OpenPrivacy() override { calls.push_back("privacy"); }
  void OpenFeedback() override { calls.push_back("feedbackPage"); }
  void OpenDebugDialog() override { calls.push_back("debugDialog"); }
};

// Looks at scene roots only: a panel parented under another object is not counted, nor is an
// inactive one.
int ExitPanels() {
  int n = 0;
  for (GameObject* go : Engine::Get().roots())
    if (go->name() == "ExitPanel" && go->activeInHierarchy()) ++n;
  return n;
}

class ServicePanels : public GameSceneTest {
 protected:
  // The flags and the cached feedback text are statics that outlive a scene, so they are cleared
  // before the scene loads. Configure runs before the base SetUp because the scene's start already
  // reads the publisher's answers, for instance to decide whether the feedback button is shown.
  void SetUp() override {
    ExitPanelUI::isExistExitPanel = ExitPanelUI::isGameExit = ExitPanelUI::isExistExit = false;
    FeedbackBtn::feedbackInfo.reset();
    Configure();
    Publisher::Install(publisher);
    GameSceneTest::SetUp();
  }
  // The scene goes first, while the publisher it may still call is installed. The statics are
  // cleared last, so that whatever the teardown leaves in them does not reach the next test.
  void TearDown() override {
    GameSceneTest::TearDown();
    Publisher::Install(nullptr);
    FeedbackBtn::feedbackInfo.reset();
    ExitPanelUI::isExistExitPanel = ExitPanelUI::isGameExit = ExitPanelUI::isExistExit = false;
  }
  virtual void Configure() { publisher->feedback = "联系邮箱：service@softserve.example"; }
  // Press and release are queued together and handled by one tick, so each call is one complete
  // key press.
  void Back() {
    Input().PushKey(Key::Escape, true);
    Input().PushKey(Key::Escape, false);
    Tick();
  }
  GameObject* Panel() {
    for (GameObject* go : Engine::Get().roots())
      if (go->name() == "ExitPanel" && go->activeInHierarchy()) return go;
    return nullptr;
  }
  // A null root gives a failed expectation and a null result instead of a crash here. An ASSERT
  // cannot be used because the function returns a value, so callers that dereference the result
  // need their own check.
  GameObject* Child(GameObject* root, const char* path) {
    Transform* t = root ? root->transform().Find(path) : nullptr;
    EXPECT_NE(t, nullptr) << path;
    return t ? &t->gameObject() : nullptr;
  }
  std::shared_ptr<ServicePublisher> publisher = std::make_shared<ServicePublisher>();
};

// Only the press that makes the panel closes the mini video, hence 3 ads against 1 close. The
// later presses find the panel open and just ask for the ad again.
TEST_F(ServicePanels, ThreeBackKeysMakeOnePanelAndOpenTheExitAdEachTime) {
  for (int i = 0; i < 3; ++i) Back();
  EXPECT_EQ(ExitPanels(), 1);
  EXPECT_TRUE(ExitPanelUI::isExistExitPanel);
  EXPECT_EQ(publisher->Count("ad:exit_game"), 3);
  EXPECT_EQ(publisher->Count("close:mini_video"), 1);
  EXPECT_EQ(publisher->Count("exitDialog"), 0);
}

TEST_F(ServicePanels, EachButtonClosesThePanelAndBringsTheMiniVideoBack) {
  for (const char* button : {"exitPopup/card/content/btnNo", "exitPopup/card/close"}) {
    Back();
    GameObject* panel = Panel();
    ASSERT_NE(panel, nullptr) << button;
    // Stopped by hand, so that the 1.0 expected below can only come from closing the panel.
    Time::SetTimeScale(0);
    // Drops what opening the panel noted, so the count below covers the closing alone. The second
    // button's round would otherwise also see the first round's calls.
    publisher->calls.clear();
    Click(Child(panel, button));
    Tick();
    EXPECT_EQ(ExitPanels(), 0) << button;
    EXPECT_FALSE(ExitPanelUI::isExistExitPanel) << button;
    EXPECT_EQ(Time::timeScale(), 1.0f) << button;
    EXPECT_EQ(publisher->Count("native:mini_video"), 1) << button;
  }
}

TEST_F(ServicePanels, NoMiniVideoWhileAPanelThatHidesItIsOpen) {
  // Opened before the back key, so the shop is still showing when the exit panel closes and the
  // mini video has to stay away.
  gm->objShopPanel->SetActive(true);
  Back();
  publisher->calls.clear();
  Click(Child(Panel(), "exitPopup/card/content/btnNo"));
  Tick();
  EXPECT_EQ(ExitPanels(), 0);
  EXPECT_EQ(publisher->Count("native:mini_video"), 0);
}

TEST_F(ServicePanels, YesOutsideAndroidOnlyClosesThePanel) {
  // The expectations below hold only where Yes does not quit. On a platform where it does, the
  // test stops here with a failure.
  ASSERT_FALSE(ExitPanelUI::QuitsTheApp());
  Back();
  publisher->calls.clear();
  Click(Child(Panel(), "exitPopup/card/content/btnYes"));
  Tick();
  EXPECT_EQ(ExitPanels(), 0);
  EXPECT_FALSE(ExitPanelUI::isExistExitPanel);
  EXPECT_EQ(publisher->Count("quit"), 0);
  // Unlike No and the close button, Yes does not bring the mini video back.
  EXPECT_EQ(publisher->Count("native:mini_video"), 0);
  // The next back key makes a new one.
  Back();
  EXPECT_EQ(ExitPanels(), 1);
}

TEST_F(ServicePanels, APanelGoneWithTheSceneNoLongerCounts) {
  Back();
  ASSERT_TRUE(ExitPanelUI::isExistExitPanel);
  // The scene is replaced while its panel is still open, so no button gets to clear the static
  // flag. If it stayed true, the next back key would take the panel as still there and make none.
  engine.LoadSceneNow("game");
  Tick(2);
  EXPECT_FALSE(ExitPanelUI::isExistExitPanel);
  Back();
  EXPECT_EQ(ExitPanels(), 1);
}

class ServicePanelsOwnDialog : public ServicePanels {
 protected:
  // Replaces the base Configure without calling it, so this publisher has no feedback text either.
  void Configure() override { publisher->exitDialog = true; }
};

TEST_F(ServicePanelsOwnDialog, ThePublishersDialogInsteadOfOursUntilTheNextTap) {
  Back();
  EXPECT_EQ(publisher->Count("exitDialog"), 1);
  EXPECT_EQ(ExitPanels(), 0);
  EXPECT_EQ(publisher->Count("ad:exit_game"), 0);
  EXPECT_TRUE(ExitPanelUI::isGameExit);
  EXPECT_TRUE(ExitPanelUI::isExistExit);
  // A full tap on the screen stands for the player coming back from the publisher's dialog. It
  // clears both flags, which nothing else in this test resets.
  Input().PushPointerDown({540, 700});
  Input().PushPointerUp({540, 700});
  Tick();
  EXPECT_FALSE(ExitPanelUI::isGameExit);
  EXPECT_FALSE(ExitPanelUI::isExistExit);
}

TEST_F(ServicePanels, TheServiceLinksOpenThePublishersPages) {
  GameObject* links = Child(gm->menuPanel.get(), "serviceLinks");
  // Capturing has to begin before the clicks, since the log lines expected below are written by
  // the button handlers.
  LogCapture log;
  Click(Child(links, "agreementBtn"));
  Click(Child(links, "privacyBtn"));
  Click(gm->G_GengDuoJingCai.get());
  EXPECT_EQ(publisher->Count("agreement"), 1);
  EXPECT_EQ(publisher->Count("privacy"), 1);
  EXPECT_EQ(publisher->Count("moreGames"), 1);
  EXPECT_TRUE(log.Contains("OnClickAgreeMent"));
  EXPECT_TRUE(log.Contains("BtnPrivacy"));
  EXPECT_TRUE(log.Contains("更多精彩"));
}

TEST_F(ServicePanels, TheFeedbackButtonOpensThePublishersText) {
  GameObject* button = Child(gm->menuPanel.get(), "serviceLinks/feedbackBtn");
  ASSERT_TRUE(button->activeSelf());
  Click(button);
  TickSeconds(0.5f);
  GameObject* panel = Child(GameObject::Find("canvas"), "feedbackPanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->activeInHierarchy());
  EXPECT_EQ(Child(panel, "card/content/info")->GetComponent<Label>()->text(), "联系邮箱：service@softserve.example");
  // The mini video, drawn over the screens, is away while the popup is open.
  EXPECT_EQ(publisher->Count("close:mini_video"), 1);
  // Forgets the calls made up to the opening, so the single "native:mini_video" below belongs to
  // the close button.
  publisher->calls.clear();
  Click(Child(panel, "card/close"));
  EXPECT_EQ(publisher->Count("native:mini_video"), 1);
}

TEST_F(ServicePanels, NineQuickTapsOnTheLevelPillDoNothingTheTenthOpensTheDialogs) {
  GameObject* pill = gm->levelLabel->gameObject()->parentObject();
  ASSERT_NE(pill->GetComponent<MultiClickButton>(), nullptr);
  GameObject* devPanel = Child(GameObject::Find("canvas"), "devPanel");
  ASSERT_NE(devPanel, nullptr);
  EXPECT_FALSE(devPanel->activeSelf());
  // Five frames between taps keep them close enough to count as one run. The tenth tap follows the
  // ninth without a longer pause, and it alone opens both the publisher's dialog and the game's
  // own panel.
  for (int i = 0; i < 9; ++i) {
    Click(pill);
    Tick(5);
  }
  EXPECT_EQ(publisher->Count("debugDialog"), 0);
  EXPECT_FALSE(devPanel->activeSelf());
  Click(pill);
  EXPECT_EQ(publisher->Count("debugDialog"), 1);
  EXPECT_TRUE(devPanel->activeSelf());
}

TEST_F(ServicePanels, DraggingTheGroundPickerRetintsTheGroundLive) {
  GameObject* devPanel = Child(GameObject::Find("canvas"), "devPanel");
  devPanel->SetActive(true);
  Tick(2);
  auto* ground = GameObject::Find("counterTop")->GetComponent<MeshRenderer>();
  const Color before = ground->material()->color();
  GameObject* square = Child(devPanel, "groundPicker/square");
  const Rect r = UiSystem::Get().ReferenceBounds(*RectOf(square));
  // Reference pixels, y down: the top right of the square is full saturation and value.
  Input().PushPointerDown({r.x + r.width * 0.1f, r.y + r.height * 0.5f});
  Tick();
  // Halfway across and three tenths down is inside the square and away from its edges. The colour
  // is read before the release, which shows that the ground follows the drag and not just its end.
  Input().PushPointerMove({r.x + r.width * 0.5f, r.y + r.height * 0.3f});
  Tick();
  const Color during = ground->material()->color();
  // A fifth of the width past the right edge and 30 pixels above the top. The picker has to keep
  // the drag and hold both values at their limits: saturation 1 and value 1.
  Input().PushPointerMove({r.x + r.width * 1.2f, r.y - 30});
  Tick();
  Input().PushPointerUp({r.x + r.width * 1.2f, r.y - 30});
  Tick();
  EXPECT_NE(during, before);
  // Slid past the corner: the extreme of the square at hue 0, pure red.
  EXPECT_EQ(ground->material()->color().ToHexRGB(), "FF0000");
  EXPECT_EQ(Child(devPanel, "groundPicker")->GetComponent<ColorPicker>()->color().ToHexRGB(), "FF0000");
}

class ServicePanelsNoFeedback : public ServicePanels {
 protected:
  void Configure() override {
    // With no value from the publisher the text comes from the asset folder, which is swapped
    // below. The base SetUp calls this before the scene loads, so the button sees the empty file
    // from its first frame.
    publisher->feedback.reset();
    // The shipped assets, linked entry by entry, with an empty Feedback.txt of its own.
    assetsBefore = Files::AssetDir();
    const std::filesystem::path dir = data.path() / "assets";
    std::filesystem::create_directories(dir);
    // Feedback.txt must not be linked: opening the link for writing below would empty the shipped
    // file itself.
    for (const auto& entry : std::filesystem::directory_iterator(assetsBefore))
      if (entry.path().filename() != "Feedback.txt")
        std::filesystem::create_symlink(entry.path(), dir / entry.path().filename());
    // The temporary stream creates the file and closes it at the end of the statement, leaving it
    // with no bytes.
    std::ofstream(dir / "Feedback.txt");
    Files::SetAssetDir(dir.string());
  }
  // The asset folder is a process-wide setting, so it is put back for the tests that follow, once
  // the scene that used it is gone.
  void TearDown() override {
    ServicePanels::TearDown();
    Files::SetAssetDir(assetsBefore);
  }
  std::string assetsBefore;
};

TEST_F(ServicePanelsNoFeedback, AnEmptyFileHidesTheButton) {
  EXPECT_FALSE(Child(gm->menuPanel.get(), "serviceLinks/feedbackBtn")->activeSelf());
  EXPECT_EQ(FeedbackBtn::FeedbackInfo(), "");
}

TEST(FeedbackText, WithoutThePublishersValueTheShippedFileIsRead) {
  // This test has no fixture, so it clears the cached text itself: before, to force a read of the
  // file, and after, so that later tests do not get this text.
  FeedbackBtn::feedbackInfo.reset();
  Publisher::Install(nullptr);
  const std::string text = FeedbackBtn::FeedbackInfo();
  EXPECT_NE(text.find("service@softserve.example"), std::string::npos);
  FeedbackBtn::feedbackInfo.reset();
}

}  // namespace
}  // namespace ss::test
