// The triple reward through the whole ad path: the bot presses the match panel's triple
// button, the facade asks the embedded publisher for "gold_tpql", its video card covers
// the game (which stands still meanwhile), and only a video watched to the end pays three
// times. A video that cannot play answers "failed" when its card is closed: nothing is
// paid, the panel stays, and the single reward is taken.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/AutoplayRun.h"
#include "content/DevScenes.h"
#include "core/gameManager.h"
#include "flow/StoredProgress.h"
#include "platform/app/LaunchOptions.h"
#include "platform/app/RunControl.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/files/Files.h"
#include "platform/gl/NullDevice.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/Graphics.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "services/LocalPublisher.h"
#include "support/TempDir.h"

namespace ss {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class RewardedAd : public ::testing::Test {
 protected:
  void SetUp() override {
    Files::SetDataDir(data.str());
    SaveStore::ResetDefault();
    RunControl::Reset();
    AutoplayRun::Reset();
    engine.module<InputModule>();
    Graphics::AttachTo(engine);
    RegisterGameScene();
  }
  void TearDown() override {
    Publisher::Install(nullptr);
    AutoplayRun::Reset();
    RunControl::Reset();
    LaunchOptions::SetCurrent(LaunchOptions{});
    gameManager::Instance = nullptr;
    Time::SetTimeScale(1);
    SaveStore::ResetDefault();
    Files::SetDataDir("");
  }

  // A publisher whose only ad is the triple reward's video, always loaded, answering
  // `outcome`; nothing else covers the game.
  void InstallPublisher(RewardedOutcome outcome) {
    PublisherConfig config = PublisherConfig::Defaults();
    config.ads.clear();
    AdPositionConfig video;
    video.kind = AdKind::Rewarded;
    video.ready = AdReadiness::Always;
    video.outcome = outcome;
    video.videoSeconds = 2;
    config.ads["gold_tpql"] = video;
    publisher = std::make_shared<LocalPublisher>(config);
    Publisher::Install(publisher);
  }

  // One level played by the bot from a first launch. While the video card covers the
  // game, `covered` sees it every frame.
  void PlayOneLevel(const std::function<void(const LocalPublisher::Cover&)>& covered = {}) {
    LaunchOptions options;
    options.headless = true;
    options.autoplayLevels = 1;
    LaunchOptions::SetCurrent(options);
    engine.LoadSceneNow("game");
    const std::int64_t limit = *options.frameLimit();
    while (!RunControl::ExitRequested() && engine.frameCount() < limit) {
      engine.tick(kFrame);
      if (auto cover = publisher->CoveringAd()) {
        ++coveredFrames;
        if (covered) covered(*cover);
      } else if (coveredFrames > 0 && coverEndedAt < 0) {
        coverEndedAt = engine.frameCount();
      }
      if (GameObject* m = GameObject::FindWithTag("manager"))
        if (gameManager* gm = m->GetComponent<gameManager>(); gm && gm->matchPanel && gm->matchPanel->activeSelf())
          lastPanelFrame = engine.frameCount();
    }
  }

  // A player's tap on the card's close button.
  void TapClose(const LocalPublisher::Cover& cover) {
    GameObject* close = cover.closeButton.get();
    ASSERT_NE(close, nullptr) << "the card has a close button";
    const Vector2 at = UiSystem::Get().ReferenceBounds(*RectOf(close)).center();
    engine.module<InputModule>().PushPointerDown(at);
    engine.module<InputModule>().PushPointerUp(at);
  }

  test::TempDir data;
  Graphics graphics{std::make_unique<NullDevice>()};
  Engine engine;
  std::shared_ptr<LocalPublisher> publisher;
  int coveredFrames = 0;
  std::int64_t coverEndedAt = -1;  // the first frame after the card
  std::int64_t lastPanelFrame = -1;
};

TEST_F(RewardedAd, AVideoWatchedToTheEndPaysTheTripleReward) {
  InstallPublisher(RewardedOutcome::Success);
  LogCapture log;
  bool stoodStill = true;
  PlayOneLevel([&](const LocalPublisher::Cover& cover) {
    EXPECT_EQ(cover.position, "gold_tpql");
    // The pause hook reaches the game a frame after the card opens.
    if (cover.secondsLeft < 1.9f && Time::timeScale() != 0) stoodStill = false;
  });
  ASSERT_EQ(RunControl::ExitRequested(), 0) << "the run ends itself after its level";
  const auto& played = AutoplayRun::Get().levels();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].reward, "triple");
  ASSERT_GT(played[0].percentage, 0);
  EXPECT_NEAR(played[0].money, played[0].percentage * 6.0, 1e-3) << "three times the single reward";
  EXPECT_GE(coveredFrames, 115) << "the card stays up for its two seconds";
  EXPECT_TRUE(stoodStill) << "the game's clock stops while the video plays";
  EXPECT_EQ(Time::timeScale(), 1.0f) << "and runs again after it";
  EXPECT_TRUE(log.Contains("isTrueTrue"));
  EXPECT_FALSE(log.Contains("isTrueFalse"));
}

TEST_F(RewardedAd, AFailedVideoPaysNothingLeavesThePanelAndTheSingleRewardIsTaken) {
  InstallPublisher(RewardedOutcome::Failed);
  LogCapture log;
  PlayOneLevel([&](const LocalPublisher::Cover& cover) {
    EXPECT_EQ(cover.position, "gold_tpql");
    // The error card stays until it is closed: by the bot, else by the player after a
    // second and a half.
    if (coveredFrames == 90) TapClose(cover);
  });
  ASSERT_EQ(RunControl::ExitRequested(), 0) << "the run ends itself after its level";
  ASSERT_GT(coverEndedAt, 0) << "the error card came up and was closed";
  const auto& played = AutoplayRun::Get().levels();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].reward, "single");
  ASSERT_GT(played[0].percentage, 0);
  EXPECT_NEAR(played[0].money, played[0].percentage * 2.0, 1e-3) << "the single reward, once";
  // The bot gives the answer a second before it collects: the panel was still up then.
  EXPECT_GT(lastPanelFrame, coverEndedAt + 50) << "the match panel stayed after the failed video";
  EXPECT_TRUE(log.Contains("isTrueFalse"));
  EXPECT_FALSE(log.Contains("isTrueTrue"));
  EXPECT_EQ(progress::IntOr(progress::kLevel, 0), 2);
}

}  // namespace
}  // namespace ss
