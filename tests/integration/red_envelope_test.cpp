// The red envelope in the game as it ships, with the embedded publisher configured like
// publisher.json: only the "opposd" channel checks it; there "hbsh" answered "1" (spaces
// allowed) or a failed fetch with the buy-user id "default" switch it on. A first start
// shows the new-user envelope over the home screen (the mini video hidden meanwhile);
// claiming it opens the withdrawal window with 8.88元, closing that brings the mini video
// back, and after a restart the balance is still there while the envelope stays away.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/DevScenes.h"
#include "core/gameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/files/Files.h"
#include "platform/gl/NullDevice.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/Graphics.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "redenvelope/ButtonTixian.h"
#include "redenvelope/HongbaoCtrl.h"
#include "redenvelope/HongbaoData.h"
#include "redenvelope/HongbaoUIs.h"
#include "redenvelope/HongbaoWin.h"
#include "redenvelope/PlatformUtil.h"
#include "redenvelope/TixianWin.h"
#include "services/LocalPublisher.h"
#include "support/TempDir.h"

namespace ss {
namespace {

using namespace HongbaoStarter;

constexpr float kFrame = 1.0f / 60.0f;

class RedEnvelopeGame : public ::testing::Test {
 protected:
  void SetUp() override {
    Files::SetDataDir(data.str());
    Relaunch();
  }
  void TearDown() override {
    Publisher::Install(nullptr);
    gameManager::Instance = nullptr;
    Relaunch();
    Files::SetDataDir("");
  }
  // What a new launch of the program starts from: nothing of the module in memory.
  static void Relaunch() {
    SaveStore::ResetDefault();
    PreferenceStore::ResetDefault();
    HongbaoData::ResetForRun();
    PlatformUtil::ResetForRun();
    HongbaoCtrl::isEnable = false;
  }
  // A run of the game with the publisher settings given, up to the fetch's answer.
  void Start(const std::string& publisherJson) {
    PublisherConfig config = PublisherConfig::Parse(publisherJson, "publisher.json");
    Publisher::Install(std::make_shared<LocalPublisher>(config));
    engine = std::make_unique<Engine>();
    engine->module<InputModule>();
    Graphics::AttachTo(*engine);
    RegisterGameScene();
    engine->LoadSceneNow("game");
    Seconds(1.0f);  // the fetch takes 0.5 s
    gm = gameManager::Instance.get();
    ASSERT_NE(gm, nullptr);
  }
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s / kFrame + 0.5f); ++i) engine->tick(kFrame);
  }
  void Press(GameObject* go) {
    ASSERT_TRUE(go && go->activeInHierarchy()) << (go ? go->name() : "null");
    const Vector2 at = UiSystem::Get().ReferenceBounds(*RectOf(go)).center();
    Input::module()->PushPointerDown(at);
    engine->tick(kFrame);
    Input::module()->PushPointerUp(at);
    Seconds(0.2f);
  }
  HongbaoUIs* Host() { return HongbaoUIs::inst(); }
  template <class T>
  T& Window() {
    return *Host()->gameObject()->GetComponentInChildren<T>(true);
  }
  static std::string Settings(const std::string& channel, const std::string& gameParams,
                              const std::string& buyUserId = "local") {
    return R"({"channel": ")" + channel + R"(", "gameParams": )" + gameParams + R"(, "buyUserId": ")" + buyUserId +
           R"(", "ads": {"mini_video": {"kind": "native", "ready": "always"}}})";
  }

  test::TempDir data;
  Graphics graphics{std::make_unique<NullDevice>()};
  std::unique_ptr<Engine> engine;
  gameManager* gm = nullptr;
  LogCapture log;
};

TEST_F(RedEnvelopeGame, OnlyOpposdChecksAndHbshOrTheBuyUserIdDecide) {
  struct Case {
    const char* channel;
    const char* gameParams;
    const char* buyUserId;
    bool on;
  };
  const Case cases[] = {
      {"opposd", R"({"fetch": "success", "values": {"hbsh": "1"}})", "local", true},
      {"opposd", R"({"fetch": "success", "values": {"hbsh": " 1 "}})", "local", true},
      {"opposd", R"({"fetch": "success", "values": {"hbsh": "   "}})", "default", false},
      {"opposd", R"({"fetch": "success", "values": {"hbsh": "true"}})", "local", false},
      {"opposd", R"({"fetch": "success", "values": {}})", "local", false},
      {"opposd", R"({"fetch": "failure", "values": {"hbsh": "1"}})", "default", true},
      {"opposd", R"({"fetch": "failure", "values": {"hbsh": "1"}})", "local", false},
      {"local", R"({"fetch": "success", "values": {"hbsh": "1"}})", "default", false},
      {"oppo", R"({"fetch": "failure", "values": {"hbsh": "1"}})", "default", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.channel) + " " + c.gameParams + " " + c.buyUserId);
    Relaunch();
    Start(Settings(c.channel, c.gameParams, c.buyUserId));
    EXPECT_EQ(HongbaoCtrl::isEnable, c.on);
    EXPECT_EQ(Host()->isShowing<HongbaoWin>(), c.on) << "a new player's envelope when on";
    // The withdrawal button: its own size when on, none when off.
    auto* button = GameObject::Find("btnTixian");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->transform().localScale().x, c.on ? 1.0f : 0.0f);
    Host()->HideAll();
    gameManager::Instance = nullptr;
    engine.reset();
  }
}

TEST_F(RedEnvelopeGame, AFirstStartsEnvelopeIsClaimedIntoTheWithdrawalWindowAndTheBalanceSurvivesARestart) {
  const std::string settings = Settings("opposd", R"({"fetch": "success", "delaySeconds": 0.5, "values": {"hbsh": "1"}})");
  Start(settings);
  ASSERT_TRUE(Host()->isShowing<HongbaoWin>());
  EXPECT_EQ(Window<HongbaoWin>().txtAmount->text(), "8.88元");
  EXPECT_FALSE(gm->miniVideo->activeSelf()) << "hidden while a window is up";

  Press(Window<HongbaoWin>().btnClaim->gameObject());
  ASSERT_TRUE(Host()->isShowing<TixianWin>());
  EXPECT_EQ(Window<TixianWin>().txtAmount->text(), "8.88元");
  EXPECT_EQ(Window<TixianWin>().txtUserId->text(), "用户ID：10000001");
  Press(Window<TixianWin>().btnClose->gameObject());
  EXPECT_FALSE(Host()->isShowingAny());
  EXPECT_TRUE(gm->miniVideo->activeSelf()) << "back on the home screen once the window closed";

  // The next level's start: the scene is loaded again, the envelope is not offered again.
  engine->LoadSceneNow("game");
  Seconds(1.0f);
  EXPECT_FALSE(Host()->isShowingAny());

  // A restart of the program: the balance comes back from the preference store.
  gameManager::Instance = nullptr;
  engine.reset();
  Relaunch();
  Start(settings);
  EXPECT_TRUE(HongbaoCtrl::isEnable);
  EXPECT_FALSE(Host()->isShowingAny()) << "claimed in the earlier run";
  Press(GameObject::Find("btnTixian"));
  ASSERT_TRUE(Host()->isShowing<TixianWin>());
  EXPECT_EQ(Window<TixianWin>().txtAmount->text(), "8.88元");
  EXPECT_TRUE(HongbaoData::inst().gotNewUserHongbao);
}

}  // namespace
}  // namespace ss
