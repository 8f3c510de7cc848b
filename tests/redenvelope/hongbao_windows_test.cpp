// The red-envelope windows on an engine of their own (null device): a new player's course
// (envelope 8.88元 → claim → withdrawal window → close → completion action), the
// withdrawal window's texts, the description page, the floating message's wait and rise
// on real time with the game paused, the withdrawal button by the switch, the finger's
// legs, and a fresh host with every window hidden after a scene load.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/files/Files.h"
#include "platform/gl/NullDevice.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/Graphics.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiBuild.h"
#include "platform/ui/UiSystem.h"
#include "redenvelope/ButtonTixian.h"
#include "redenvelope/FetchPublisher.h"
#include "redenvelope/FingerClick.h"
#include "redenvelope/HongbaoCtrl.h"
#include "redenvelope/HongbaoData.h"
#include "redenvelope/HongbaoFloatTips.h"
#include "redenvelope/HongbaoTemplates.h"
#include "redenvelope/HongbaoUIs.h"
#include "redenvelope/HongbaoWin.h"
#include "redenvelope/PlatformUtil.h"
#include "redenvelope/Test.h"
#include "redenvelope/TixianWin.h"
#include "support/TempDir.h"

namespace ss::HongbaoStarter {
namespace {

// Plays the red-envelope windows through an Engine that advances in steps of kFrame, and only when
// Frames is called, by a test or a helper. SwitchOn answers a check with hbsh "1", which sets the
// switch and, for an unclaimed envelope, shows HongbaoWin. Press then sends pointer events to a
// laid-out element, and the outcome is read from the windows, the record, the fake publisher and
// the log. The windows' host goes with the loaded scene, so a scene must be loaded and the
// templates registered before a window is shown.
constexpr float kFrame = 1.0f / 60.0f;

class HongbaoWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Files::SetDataDir(dir.str());
    PreferenceStore::ResetDefault();
    HongbaoData::ResetForRun();
    PlatformUtil::ResetForRun();
    HongbaoCtrl::isEnable = false;
    Publisher::Install(sdk);
    engine.module<InputModule>();
    Graphics::AttachTo(engine);
    SceneManager::Register("empty", [] { ui::CreateCanvas("screen"); });
    engine.LoadSceneNow("empty");
    RegisterHongbaoTemplates();
  }
  // The time scale is static and some tests leave it at 0, so it is put back before the next one.
  void TearDown() override {
    Time::SetTimeScale(1);
    Publisher::Install(nullptr);
    HongbaoData::ResetForRun();
    PlatformUtil::ResetForRun();
    PreferenceStore::ResetDefault();
    HongbaoCtrl::isEnable = false;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.tick(kFrame);
  }
  // Switched on by the remote parameter, as on the "opposd" channel.
  void SwitchOn(HongbaoCtrl::Action back = {}) {
    sdk->params["hbsh"] = "1";
    HongbaoCtrl::CheckShowHongbao(std::move(back));
    ASSERT_TRUE(sdk->Answer(true));
    ASSERT_TRUE(HongbaoCtrl::isEnable);
    Frames(2);
  }
  // A press and release over an element, where the UI laid it out.
  void Press(GameObject* go) {
    ASSERT_TRUE(go && go->activeInHierarchy()) << (go ? go->name() : "null");
    const Rect place = UiSystem::Get().ReferenceBounds(*RectOf(go));
    ASSERT_GT(place.width, 0) << go->name() << " is laid out";
    // Down and up go into separate frames, so the UI sees a press and then a release; the click's
    // effects are there when Press returns.
    Input::module()->PushPointerDown(place.center());
    Frames(1);
    Input::module()->PushPointerUp(place.center());
    Frames(1);
  }
  template <class T>
  T& Window() {
    HongbaoUIs* host = HongbaoUIs::inst();
    EXPECT_NE(host, nullptr);
    return *host->gameObject()->GetComponentInChildren<T>(true);
  }
  // The message is a root object of its own, not a child of the host, so the roots are searched.
  // Null when none is active.
  HongbaoFloatTips* FloatTip() {
    for (GameObject* root : engine.roots())
      if (auto* t = root->GetComponent<HongbaoFloatTips>(); t && root->activeInHierarchy()) return t;
    return nullptr;
  }
  static std::string Text(const Ref<Label>& l) { return l ? l->text() : "<none>"; }

  test::TempDir dir;
  std::shared_ptr<test::FetchPublisher> sdk = std::make_shared<test::FetchPublisher>();
  // Declared before the engine, so it is destroyed after it and the device outlives the engine's
  // objects.
  Graphics graphics{std::make_unique<NullDevice>()};
  Engine engine;
  LogCapture log;
};

// The record starts at 0, so 8.88 after the claim means one credit. The action given to SwitchOn
// moves to TixianWin on the claim and runs on the close; HideAll would raise backs to 2 if the
// window still held it.
TEST_F(HongbaoWindowsTest, ANewPlayersEnvelopeIsClaimedAndTheActionRunsWhenTheWithdrawalWindowCloses) {
  int backs = 0;
  SwitchOn([&] { ++backs; });
  HongbaoUIs* host = HongbaoUIs::inst();
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->canvas->sortingOrder, HongbaoUIs::kCanvasOrder);
  ASSERT_TRUE(host->isShowing<HongbaoWin>());
  EXPECT_FALSE(host->isShowing<TixianWin>());
  EXPECT_EQ(Text(Window<HongbaoWin>().txtAmount), "8.88元");

  Press(Window<HongbaoWin>().btnClaim->gameObject());
  EXPECT_FALSE(host->isShowing<HongbaoWin>());
  ASSERT_TRUE(host->isShowing<TixianWin>());
  EXPECT_EQ(backs, 0) << "the envelope's action passes on to the withdrawal window";
  EXPECT_EQ(HongbaoData::inst().hongbaoAmount, 8.88);
  EXPECT_TRUE(HongbaoData::inst().gotNewUserHongbao);
  EXPECT_FALSE(PreferenceStore::Default().dirty()) << "saved and flushed on the claim";

  Press(Window<TixianWin>().btnClose->gameObject());
  EXPECT_FALSE(host->isShowingAny());
  EXPECT_EQ(backs, 1);
  host->HideAll();
  EXPECT_EQ(backs, 1) << "at most once per showing";

  // Claimed: the next check shows nothing and runs its action at once.
  int later = 0;
  HongbaoCtrl::CheckShowHongbao([&] { ++later; });
  sdk->Answer(true);
  EXPECT_EQ(later, 1);
  EXPECT_FALSE(HongbaoUIs::inst()->isShowingAny());
}

// With the envelope marked as claimed, SwitchOn opens nothing, so the window tested is the one
// ShowTixianWin shows. The amount is added without Save: the window reads the record in memory.
TEST_F(HongbaoWindowsTest, TheWithdrawalWindowShowsTheBalanceTheUserAndTheRule) {
  HongbaoData::inst().AddAmount(8.88);
  HongbaoData::inst().gotNewUserHongbao = true;
  SwitchOn();
  HongbaoCtrl::ShowTixianWin({});
  Frames(1);
  TixianWin& win = Window<TixianWin>();
  EXPECT_EQ(Text(win.txtAmount), "8.88元");
  EXPECT_EQ(Text(win.txtUserId), "用户ID：10000001");
  EXPECT_EQ(Text(win.txtTixianJine), "30元");
  EXPECT_EQ(Text(win.txtDesc), "余额满30元即可提现");
  EXPECT_TRUE(win.btnJine->isOn());

  Press(win.btnDesc->gameObject());
  ASSERT_EQ(sdk->pages.size(), 1u);
  EXPECT_EQ(sdk->pages[0].title, "提现说明");
  EXPECT_EQ(sdk->pages[0].path, "/tx/txsm.html");
  EXPECT_EQ(sdk->pages[0].key, "appid");
  EXPECT_EQ(sdk->pages[0].value, "softserve-local");
  Press(win.btnSugg->gameObject());
  EXPECT_EQ(sdk->feedbackOpens, 1);
  EXPECT_FALSE(log.Contains("10000001")) << "the user number is shown, never logged";
}

// Nothing is added to the balance, so 0 is short of 30. With the time scale at 0, motion on scaled
// time would stand still, so a rise proves that real time drives it.
TEST_F(HongbaoWindowsTest, WithdrawingShowsTheShortfallWhichRisesAndFadesOnRealTimeWhilePaused) {
  HongbaoData::inst().gotNewUserHongbao = true;
  SwitchOn();
  HongbaoCtrl::ShowTixianWin({});
  Frames(1);
  Time::SetTimeScale(0);
  Press(Window<TixianWin>().btnTixian->gameObject());
  auto* tips = FloatTip();
  ASSERT_NE(tips, nullptr);
  Ref<HongbaoFloatTips> live = tips;
  EXPECT_EQ(tips->txtMsg->text(), "余额不足30元");
  EXPECT_EQ(tips->canvas->sortingOrder, HongbaoFloatTips::kCanvasOrder);
  EXPECT_EQ(tips->mask->sortingOrder, HongbaoFloatTips::kMaskOrder);
  RectTransform* label = RectOf(tips->txtMsg->gameObject());
  const Vector2 start = label->anchoredPosition();

  Frames(static_cast<int>(1.9f / kFrame));  // just under the 2 s wait
  ASSERT_TRUE(live);
  EXPECT_EQ(tips->canvasGroup->alpha, 1);
  EXPECT_EQ(label->anchoredPosition().y, start.y);

  // About 1.9 + 0.35 = 2.25 s have passed, which is 0.25 s into the 0.5 s rise. Linear motion
  // would be near 50 of the 100 units; the bounds allow for easing.
  Frames(static_cast<int>(0.35f / kFrame));  // inside the rise
  ASSERT_TRUE(live);
  const float risen = label->anchoredPosition().y - start.y;
  EXPECT_GT(risen, 20);
  EXPECT_LT(risen, 100);
  EXPECT_GT(tips->canvasGroup->alpha, 0.05f);
  EXPECT_LT(tips->canvasGroup->alpha, 0.9f);
  EXPECT_EQ(tips->canvasGroupMask->alpha, tips->canvasGroup->alpha);

  // About 2.65 s in total, past the end at 2.5 s. From here on only live may be asked, since tips
  // and label point into a destroyed object.
  Frames(static_cast<int>(0.4f / kFrame));
  EXPECT_FALSE(live) << "gone after its wait and the 0.5 s rise";
}

// A wait of 0.2 s plus the 0.5 s rise ends after about 42 frames; the cap of 120 stops the loop if
// the message never goes.
TEST_F(HongbaoWindowsTest, TheRiseEndsExactly100UnitsUp) {
  Time::SetTimeScale(0);
  HongbaoFloatTips* tips = HongbaoFloatTips::Show("余额不足30元", 0.2f);
  ASSERT_NE(tips, nullptr);
  RectTransform* label = RectOf(tips->txtMsg->gameObject());
  const float start = label->anchoredPosition().y;
  float highest = start;
  Ref<HongbaoFloatTips> live = tips;
  for (int i = 0; i < 120 && live; ++i) {
    // Read before each tick while the message lives, so it ends as the last position before
    // destruction. The label must therefore reach 100 at least one frame before the message goes.
    highest = label->anchoredPosition().y;
    Frames(1);
  }
  EXPECT_FALSE(live);
  EXPECT_NEAR(highest - start, 100, 0.01f) << "never past the target";
}

TEST_F(HongbaoWindowsTest, TheWithdrawalButtonHasNoSizeAndDoesNothingWhileOff) {
  GameObject* screen = GameObject::Find("screen");
  Button* b = ui::CreateButton("btnTixian", screen, "提现", Color::white(), {200, 100}, {0, -500});
  b->gameObject()->transform().SetLocalScale({1.5f, 1.5f, 1});
  auto* tixian = b->gameObject()->AddComponent<ButtonTixian>();
  int shows = 0, backs = 0;
  tixian->onShowTixianWin.AddListener([&] { ++shows; });
  tixian->onBackFromTixianWin.AddListener([&] { ++backs; });
  Frames(2);
  EXPECT_EQ(b->gameObject()->transform().localScale(), Vector3(0, 0, 0));
  // Called directly, because at scale 0 the button has no area for Press to hit.
  tixian->OnClickButton();
  EXPECT_EQ(shows, 0);
  EXPECT_FALSE(log.Contains("@@@@@@@@@ ShowTixianWin"));

  // Claimed first, so that switching on opens no envelope over the button.
  HongbaoData::inst().gotNewUserHongbao = true;
  SwitchOn();
  EXPECT_EQ(b->gameObject()->transform().localScale(), Vector3(1.5f, 1.5f, 1)) << "its own scale back";
  Press(b->gameObject());
  EXPECT_EQ(shows, 1);
  ASSERT_TRUE(HongbaoUIs::inst()->isShowing<TixianWin>());
  Press(Window<TixianWin>().btnClose->gameObject());
  EXPECT_EQ(backs, 1);
  EXPECT_TRUE(log.Contains("@@@@@@@@@ ShowTixianWin Back"));
}

// Speed follows the distance: a leg of 0.5 s gives a first step of 10 * 2 / 60 = 0.33 units for 10
// and 13.3 for 400. dirClick is false on the way to point1 and true on the way back, so the loops
// time a leg by it.
TEST_F(HongbaoWindowsTest, EachOfTheFingersLegsTakesClickSpeedSecondsWhateverTheDistance) {
  for (float distance : {10.0f, 400.0f}) {
    SCOPED_TRACE(distance);
    GameObject* holder = GameObject::Create("finger holder");
    GameObject* point = GameObject::Create("point", holder);
    auto* finger = holder->AddComponent<FingerClick>();
    finger->fingerPoint = point;
    finger->point1 = {distance, 0};
    finger->scale1 = {0.5f, 0.5f};
    Time::SetTimeScale(0);  // real time: a paused game does not stop it
    Frames(1);              // Start places it at point0, and the first step follows
    EXPECT_NEAR(point->transform().localPosition().x, distance * 2 * kFrame, 1e-3f);
    // Starts at 1 because the frame above already made a step.
    int frames = 1;
    while (!finger->dirClick && frames < 200) {
      Frames(1);
      ++frames;
    }
    EXPECT_NEAR(frames * kFrame, 0.5f, 2.5f * kFrame);
    // Compared exactly: in the frame that turns dirClick the finger stands on point1 itself, and
    // the way back starts a frame later.
    EXPECT_EQ(point->transform().localPosition(), Vector3(distance, 0, 0));
    EXPECT_EQ(point->transform().localScale(), Vector3(0.5f, 0.5f, 0));
    frames = 0;
    while (finger->dirClick && frames < 200) {
      Frames(1);
      ++frames;
    }
    EXPECT_NEAR(frames * kFrame, 0.5f, 2.5f * kFrame) << "and back";
    Destroy(holder);
    Frames(1);
  }
}

TEST_F(HongbaoWindowsTest, ASceneLoadTakesTheHostAndTheNextUseMakesAFreshOneWithWindowsHidden) {
  SwitchOn();
  Ref<HongbaoUIs> first = HongbaoUIs::inst();
  ASSERT_TRUE(first->isShowing<HongbaoWin>());
  engine.LoadSceneNow("empty");
  Frames(1);
  EXPECT_FALSE(first);
  HongbaoUIs* next = HongbaoUIs::inst();
  ASSERT_NE(next, nullptr);
  EXPECT_FALSE(next->isShowingAny());
}

TEST_F(HongbaoWindowsTest, TheTestPanelChecksAtStartAndCyclesItsSampleTips) {
  HongbaoData::inst().gotNewUserHongbao = true;
  GameObject* panel = GameObject::Create("hongbao test");
  auto* t = panel->AddComponent<HongbaoStarter::Test>();
  Frames(1);
  EXPECT_TRUE(log.Contains("@@@@@@@@@ CheckShowHongbao"));
  sdk->Answer(true);
  EXPECT_TRUE(log.Contains("@@@@@@@@@ CheckShowHongbao Back"));
  // index is static, so it starts from a known value. Four clicks take it through 1, 2, 0 and 1,
  // which shows a cycle of three.
  HongbaoStarter::Test::index = 0;
  for (int i = 0; i < 4; ++i) {
    t->OnClickButtonTip();
    Frames(1);
  }
  EXPECT_EQ(HongbaoStarter::Test::index, 1) << "back to the first after the third";
}

}  // namespace
}  // namespace ss::HongbaoStarter
