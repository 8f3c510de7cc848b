// The embedded publisher on an engine of its own (null device): readiness of each kind,
// what a rewarded video answers when watched, closed early or broken, answers that come in
// a later frame exactly once and never from inside the call, the pause hook around a
// covering ad, the pointer kept from the game while a card is up, native blocks, remote
// parameters, statistics and the pages' addresses.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/gl/NullDevice.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/Graphics.h"
#include "platform/services/EventSink.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuild.h"
#include "platform/ui/UiSystem.h"
#include "services/AdLayer.h"
#include "services/LocalPublisher.h"
#include "services/PageUrl.h"

namespace ss {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Keeps the records whole, because the statistics test has to tell an empty label from a missing
// one.
class RecordingSink final : public EventSink {
 public:
  void Append(const EventRecord& r) override { records.push_back(r); }
  std::vector<EventRecord> records;
};

class LocalPublisherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.module<InputModule>();
    Graphics::AttachTo(engine);
  }
  // The publisher is released first, while the engine and the graphics it was used with still
  // exist.
  void TearDown() override { publisher.reset(); }

  // Starts a fresh publisher and drops the fixture's hold on the previous one, so a test can run
  // several configurations in a loop without one case's ads or counts reaching the next. `layer()`
  // is called for its effect, before any ad is opened.
  LocalPublisher& Make(PublisherConfig config = PublisherConfig::Defaults()) {
    publisher = std::make_shared<LocalPublisher>(std::move(config), sink);
    publisher->layer();
    return *publisher;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.tick(kFrame);
  }
  // Presses and releases the pointer over an element, as a player does.
  void Press(GameObject* go) {
    // A failed ASSERT leaves only this helper, and the test that called it goes on. The null check
    // matters for CloseButton, which gives null when no ad covers the game.
    ASSERT_TRUE(go);
    // The place comes from the layout, so an element created just now needs a frame before it can
    // be pressed; without one the width check below may fail.
    const Rect place = UiSystem::Get().ReferenceBounds(*RectOf(go));
    ASSERT_GT(place.width, 0) << "laid out";
    const Vector2 at = place.center();
    Input::module()->PushPointerDown(at);
    // Down and up fall into separate frames, so one press costs two frames. Tests that count time
    // have to include them.
    Frames(1);
    Input::module()->PushPointerUp(at);
    Frames(1);
  }
  GameObject* CloseButton() {
    auto cover = publisher->CoveringAd();
    return cover ? cover->closeButton.get() : nullptr;
  }

  // The graphics are declared before the engine and the publisher after it. Destruction runs the
  // other way, so the engine never outlives the graphics attached to it.
  Graphics graphics{std::make_unique<NullDevice>()};
  Engine engine;
  std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
  std::shared_ptr<LocalPublisher> publisher;
  LogCapture log;
};

// Adds the position to the defaults, or replaces one of the same name; the other default positions
// stay available.
PublisherConfig WithPosition(const std::string& name, AdPositionConfig p) {
  PublisherConfig c = PublisherConfig::Defaults();
  c.ads[name] = p;
  return c;
}

// Opens `position` with a callback that notes the answer.
struct Answers {
  std::vector<AdResult> got;
  // The callback holds a pointer to this object, so the object must stay in place until the answer
  // has come.
  Publisher::AdCallback Note() {
    return [this](AdResult r) { got.push_back(r); };
  }
};

TEST_F(LocalPublisherTest, EachReadinessKindLoadsItsAdsAsConfigured) {
  struct Case {
    const char* what;
    AdReadiness ready;
    // Per open request, one after another (each shown ad closed before the next): shown?
    std::vector<bool> shown;
  };
  const std::vector<Case> cases = {
      {"always", AdReadiness::Always, {true, true, true}},
      {"never", AdReadiness::Never, {false, false}},
      {"every other", AdReadiness::EveryOther, {true, false, true, false}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // A new publisher for each case, so that the alternation of "every other" begins with its
    // first request again.
    Make(WithPosition("inter", {AdKind::Interstitial, k.ready}));
    for (std::size_t i = 0; i < k.shown.size(); ++i) {
      SCOPED_TRACE("request " + std::to_string(i + 1));
      // Asking must not use up a turn. If it did, the "every other" ad would be spent by the
      // question and the request right after it would find none.
      EXPECT_EQ(publisher->IsAdReady("inter"), k.shown[i]) << "ready says what opening would do";
      Answers a;
      publisher->OpenAd("inter", a.Note());
      EXPECT_EQ(publisher->AdShowing(), k.shown[i]);
      // Two frames are enough for a refusal to be answered, as that comes in the next frame. For
      // an ad that is shown they prove the opposite, that no answer comes while it is open.
      Frames(2);
      if (k.shown[i]) {
        EXPECT_TRUE(a.got.empty()) << "an interstitial stays until it is closed";
        Press(CloseButton());
        Frames(1);
        EXPECT_EQ(a.got, std::vector<AdResult>{AdResult::Success});
      } else {
        EXPECT_EQ(a.got, std::vector<AdResult>{AdResult::NotReady});
      }
      EXPECT_FALSE(publisher->AdShowing());
    }
  }
}

TEST_F(LocalPublisherTest, AnAdReadyAfterSomeSecondsLoadsAgainThatLongAfterEachShow) {
  AdPositionConfig p{AdKind::Interstitial, AdReadiness::After};
  p.readyAfterSeconds = 1;
  Make(WithPosition("inter", p));
  EXPECT_FALSE(publisher->IsAdReady("inter"));
  // 50 frames are 0.83 s, still short of the 1 s wait. The 15 after them make 1.08 s.
  Frames(50);
  EXPECT_FALSE(publisher->IsAdReady("inter"));
  Frames(15);
  EXPECT_TRUE(publisher->IsAdReady("inter"));
  publisher->OpenAd("inter");
  ASSERT_TRUE(publisher->AdShowing());
  Frames(1);
  Press(CloseButton());
  ASSERT_FALSE(publisher->AdShowing());
  EXPECT_FALSE(publisher->IsAdReady("inter")) << "shown: the next one loads from now";
  // The wait starts over after a show: the check just above finds nothing ready although more than
  // a second has passed since the publisher was made, and 65 more frames bring the next ad.
  Frames(65);
  EXPECT_TRUE(publisher->IsAdReady("inter"));
}

TEST_F(LocalPublisherTest, ARewardedVideoPaysOnlyWhenWatchedToItsEnd) {
  AdPositionConfig video{AdKind::Rewarded, AdReadiness::Always};
  // Two seconds are 120 frames, the number that the waits below are placed around.
  video.videoSeconds = 2;
  struct Case {
    const char* what;
    RewardedOutcome outcome;
    // The -1 also stands for the case without a card, where there is nothing to close.
    int closeAfterFrames;  // -1: wait it out
    bool card;
    AdResult want;
  };
  // Readiness is Always in each case, so the outcome alone decides. Closing after 30 frames is 0.5
  // s into the 2 s. The video that cannot be played still puts up a card, which waits to be closed
  // before it answers.
  const std::vector<Case> cases = {
      {"watched to the end", RewardedOutcome::Success, -1, true, AdResult::Success},
      {"closed before the end", RewardedOutcome::Success, 30, true, AdResult::Failed},
      {"cannot be played", RewardedOutcome::Failed, 10, true, AdResult::Failed},
      {"nothing found after all", RewardedOutcome::NotReady, -1, false, AdResult::NotReady},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    video.outcome = k.outcome;
    Make(WithPosition("video", video));
    Answers a;
    publisher->OpenAd("video", a.Note());
    EXPECT_EQ(publisher->AdShowing(), k.card);
    if (k.closeAfterFrames >= 0) {
      Frames(k.closeAfterFrames);
      ASSERT_TRUE(publisher->AdShowing());
      EXPECT_TRUE(a.got.empty());
      Press(CloseButton());
    } else {
      // 115 frames are 1.92 s, just before the end, and the 10 that follow make 2.08 s. The card
      // must then go by itself, without a press.
      Frames(k.card ? 115 : 1);
      if (k.card) {
        EXPECT_TRUE(publisher->AdShowing()) << "the countdown is still running";
        EXPECT_GT(publisher->CoveringAd()->secondsLeft, 0);
        EXPECT_TRUE(a.got.empty());
        Frames(10);
      }
    }
    Frames(2);
    EXPECT_FALSE(publisher->AdShowing());
    // The list must hold one answer exactly, so a second one for the same request would fail here
    // too.
    EXPECT_EQ(a.got, std::vector<AdResult>{k.want});
  }
}

TEST_F(LocalPublisherTest, AnswersComeInALaterFrameOnceAndNeverFromInsideTheCall) {
  PublisherConfig c = PublisherConfig::Defaults();
  c.ads["none"] = {AdKind::Rewarded, AdReadiness::Never};
  Make(c);
  Frames(1);
  int calls = 0;
  bool inside = false;
  std::int64_t askedIn = 0, answeredIn = 0, secondAnsweredIn = 0;
  Answers second;
  // The flag is set only while OpenAd runs. A callback made directly from that call would find it
  // true and fail.
  inside = true;
  askedIn = Time::frameCount();
  publisher->OpenAd("none", [&](AdResult r) {
    ++calls;
    EXPECT_FALSE(inside) << "answered from inside OpenAd";
    EXPECT_EQ(r, AdResult::NotReady);
    answeredIn = Time::frameCount();
    // Asking again from the answer: that answer waits for the next frame too.
    publisher->OpenAd("none", [&](AdResult) { secondAnsweredIn = Time::frameCount(); });
  });
  inside = false;
  EXPECT_EQ(calls, 0);
  // Ten frames are far more than the answer needs, which leaves room for a wrong second call to
  // show up in `calls`.
  Frames(10);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(answeredIn, askedIn + 1);
  // The request made inside the first answer must not be served in the same frame. With the
  // question asked in frame n, the answers come in n + 1 and n + 2.
  EXPECT_EQ(secondAnsweredIn, answeredIn + 1);
}

TEST_F(LocalPublisherTest, ACoveringAdPausesTheGameAroundItAndRunsOnRealTime) {
  AdPositionConfig video{AdKind::Rewarded, AdReadiness::Always};
  video.videoSeconds = 1;
  Make(WithPosition("video", video));
  std::vector<std::string> order;
  double hiddenAt = 0, shownAt = 0;
  // The hook notes each state together with the game time, then stops or restarts the game clock.
  // Since the clock stands at zero speed during the video, the countdown can end only if it runs
  // on unscaled time.
  publisher->SetPauseHook([&](const std::string& state) {
    order.push_back(state);
    (state == "hide" ? hiddenAt : shownAt) = engine.time();
    // What the game's hook does: the game stands still while the ad is up.
    Time::SetTimeScale(state == "hide" ? 0.0f : 1.0f);
  });
  // The scale must be back at 1 here, so the hook's "show" has to run before the answer does.
  publisher->OpenAd("video", [&](AdResult r) {
    order.push_back(r == AdResult::Success ? "success" : "other");
    EXPECT_EQ(Time::timeScale(), 1.0f) << "the game runs again when the reward is paid";
  });
  EXPECT_TRUE(order.empty()) << "nothing is called from inside OpenAd";
  const double realStart = engine.unscaledTime();
  // 75 frames are 1.25 s, room for the 1 s video and for the frames in which hook and answer are
  // called.
  Frames(75);
  EXPECT_EQ(order, (std::vector<std::string>{"hide", "show", "success"}));
  // The bound leaves room for one frame of game time, about 0.017 s, but not for two.
  EXPECT_LT(shownAt - hiddenAt, 0.02) << "game time stood still while the video played";
  EXPECT_GT(engine.unscaledTime() - realStart, 1.0) << "while a second of real time went by";
}

TEST_F(LocalPublisherTest, ACardTakesThePointerFromTheGameWhileItIsUp) {
  Make();
  Canvas* game = ui::CreateCanvas("game", 0);
  Button* button = ui::CreateButton("pour", game->gameObject(), "Pour", Color::white(), {300, 300});
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  // Lays the button out, since Press reads its place from the layout.
  Frames(1);
  Press(button->gameObject());
  ASSERT_EQ(clicks, 1);
  publisher->OpenAd("level_win");
  ASSERT_TRUE(publisher->AdShowing());
  Frames(1);
  // The press goes to the same spot that has just counted a click, so only the card above it can
  // explain a count that stays at 1.
  Press(button->gameObject());
  EXPECT_EQ(clicks, 1) << "the press went to the card";
  Press(CloseButton());
  Press(button->gameObject());
  // Two and not three: the press made while the card was up is lost, not delivered after closing.
  EXPECT_EQ(clicks, 2);
}

TEST_F(LocalPublisherTest, TheLayerStaysOverSceneLoadsAndNativeBlocksFollowTheirReadiness) {
  SceneManager::Register("publisher-test-empty", [] { GameObject::Create("scenery"); });
  PublisherConfig c = PublisherConfig::Defaults();
  c.ads["later"] = {AdKind::Native, AdReadiness::After};
  // Half a second is 30 frames. The first check comes after one frame and the second after 36, on
  // either side of it.
  c.ads["later"].readyAfterSeconds = 0.5f;
  Make(c);
  engine.LoadSceneNow("publisher-test-empty");
  publisher->OpenAd("banner");
  publisher->OpenNativeAd("load_msg", {90, 40, 900, 240}, false);
  // The block is asked for before its ad has loaded. The request is remembered and nothing needs
  // to ask again later.
  publisher->OpenNativeAd("later", {0, 0, 200, 200}, false);
  publisher->OpenNativeAd("later", {0, 0, 200, 200}, true);
  Frames(1);
  EXPECT_TRUE(publisher->BannerShown());
  EXPECT_TRUE(publisher->NativeShown("load_msg"));
  EXPECT_FALSE(publisher->NativeShown("later"));
  Frames(35);
  EXPECT_TRUE(publisher->NativeShown("later")) << "up as soon as one loaded";

  engine.RequestSceneLoad("publisher-test-empty");
  // The load is only requested above and takes place within these frames, so the checks that
  // follow look at the state after it.
  Frames(2);
  EXPECT_TRUE(publisher->BannerShown()) << "kept across the load";
  EXPECT_TRUE(publisher->NativeShown("load_msg"));
  publisher->CloseAd("load_msg");
  publisher->CloseAd("banner");
  // Closing a position that was never opened must be harmless and leave the others as they are.
  publisher->CloseAd("never_opened");
  EXPECT_FALSE(publisher->NativeShown("load_msg"));
  EXPECT_FALSE(publisher->BannerShown());
}

TEST_F(LocalPublisherTest, RemoteParametersArriveAfterTheirDelay) {
  for (bool succeeds : {true, false}) {
    SCOPED_TRACE(succeeds ? "fetched" : "failed");
    PublisherConfig c = PublisherConfig::Defaults();
    c.fetchSucceeds = succeeds;
    // 0.5 s are 30 frames: after 20 no answer may have come, after 40 there must be exactly one.
    c.fetchDelaySeconds = 0.5f;
    c.gameParams = {{"hbsh", "1"}};
    Make(c);
    std::vector<bool> answers;
    publisher->FetchGameParams(2, [&](bool ok) { answers.push_back(ok); });
    // A parameter reads as empty text before the fetch is done, after a failed one and for an
    // unknown name. A caller cannot tell these apart by the value and has to go by the callback.
    EXPECT_EQ(publisher->GameParam("hbsh"), "");
    Frames(20);
    EXPECT_TRUE(answers.empty());
    Frames(20);
    EXPECT_EQ(answers, std::vector<bool>{succeeds});
    EXPECT_EQ(publisher->GameParam("hbsh"), succeeds ? "1" : "");
    EXPECT_EQ(publisher->GameParam("unknown"), "");
  }
}

TEST_F(LocalPublisherTest, StatisticsGoToTheSinkWhenPresent) {
  Make();
  publisher->CustomEvent("app_home_show");
  publisher->CustomEvent("L_12", "level 12");
  publisher->LevelStartRecord("L_12");
  // An empty label still counts as one here, unlike the first event, which was sent without any.
  publisher->LevelFinishRecord("L_12", "");
  ASSERT_EQ(sink->records.size(), 4u);
  EXPECT_EQ(sink->records[0].receiver, "publisher");
  EXPECT_EQ(sink->records[0].type, "custom");
  EXPECT_FALSE(sink->records[0].hasLabel);
  EXPECT_EQ(sink->records[1].label, "level 12");
  EXPECT_EQ(sink->records[2].type, "level_start");
  EXPECT_EQ(sink->records[3].type, "level_finish");
  EXPECT_TRUE(sink->records[3].hasLabel);

  PublisherConfig off = PublisherConfig::Defaults();
  off.statistics = false;
  // The new publisher gets the same sink, so a total that stays at 4 shows that the switch dropped
  // the event.
  Make(off);
  publisher->CustomEvent("dropped");
  EXPECT_EQ(sink->records.size(), 4u);
  // Make passes on whatever the fixture holds, so the next publisher gets none. The call only has
  // to return.
  sink = nullptr;
  Make();
  publisher->CustomEvent("no sink");  // dropped without one
}

TEST_F(LocalPublisherTest, PagesAreBuiltFromTheHostsWithTheirQueryEncoded) {
  Make();
  publisher->OpenStorePage("com.Torvaniquest.Ploom7");
  EXPECT_EQ(publisher->lastPage(), "https://store.example.com/store/apps/details?id=com.Torvaniquest.Ploom7");
  // The value is encoded byte by byte: the blank becomes %20, "&" %26, "=" %3D, and the two UTF-8
  // bytes of the accented letter %C3%A9. Left as it is, the "&" would start a new query field and
  // the "#" would end the query.
  publisher->OpenPublisherPage("Withdrawal", "/tx/txsm.html", "appid", "a b&c=d/#\xC3\xA9");
  EXPECT_EQ(publisher->lastPage(), "https://publisher.example.com/tx/txsm.html?appid=a%20b%26c%3Dd%2F%23%C3%A9");
  EXPECT_TRUE(log.Contains("page: https://publisher.example.com/tx/txsm.html?appid=", LogLevel::Info));
  publisher->OpenPrivacy();
  EXPECT_EQ(publisher->lastPage(), "https://publisher.example.com/privacy.html");
  // A refused path leaves the last page as it was, here the privacy page, and logs an error.
  publisher->OpenPublisherPage("Bad", "/../../etc/passwd", "", "");
  EXPECT_EQ(publisher->lastPage(), "https://publisher.example.com/privacy.html") << "a bad path opens nothing";
  EXPECT_TRUE(log.Contains("no valid address", LogLevel::Error));
}

TEST(PageUrl, EncodesEverythingOutsideTheUnreservedSet) {
  // The percent sign is encoded as well, so encoding a text twice changes it again. The zero byte
  // is built with a length because a plain literal would be empty.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"AZaz09-._~", "AZaz09-._~"}, {"a b", "a%20b"},   {"&=?#/+%", "%26%3D%3F%23%2F%2B%25"},
      {"\xE5\x85\xB3", "%E5%85%B3"}, {std::string(1, '\0'), "%00"}, {"", ""}};
  for (const auto& [in, out] : cases) EXPECT_EQ(page::Encode(in), out) << in;
  for (const char* host : {"https://a.example.com", "http://localhost:8080"}) EXPECT_TRUE(page::IsHost(host)) << host;
  // A host is a scheme, a name and at most a port, without a final slash, as the paths bring their
  // own. Port 0 and ports above 65535 are refused, and so is an empty part between two dots.
  for (const char* host : {"ftp://a.example.com", "https://", "https://a.example.com/", "https://user@a.example.com",
                           "https://a.example.com:0", "https://a.example.com:99999", "https://a..b"})
    EXPECT_FALSE(page::IsHost(host)) << host;
}

}  // namespace
}  // namespace ss
