// The game scene played by its bot, headless on the null device, level after level as the
// game reloads itself: the designed levels earn their stars through the same input a
// player gives, the reward follows the ads on offer, and the run's record and report say
// what each level paid.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "content/AutoplayRun.h"
#include "content/DevScenes.h"
#include "core/CreamDispenser.h"
#include "core/GamePorts.h"
#include "core/gameManager.h"
#include "flow/StoredProgress.h"
#include "platform/app/LaunchOptions.h"
#include "platform/app/RunControl.h"
#include "platform/app/RunReport.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/files/Files.h"
#include "platform/gl/NullDevice.h"
#include "platform/input/Input.h"
#include "platform/render/Graphics.h"
#include "platform/store/SaveStore.h"
#include "support/TempDir.h"

namespace ss {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The sanitizer build is about thirty times slower: it plays the first twelve levels (one
// and two flavours, the mixed level 11 among them) and the release build all thirty.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kPlayedLevels = 12;
#else
constexpr int kPlayedLevels = 30;
#endif
// Three stars on at least five levels in six: 25 of the 30 designed levels.
constexpr int kThreeStarLevelsAtLeast = kPlayedLevels * 5 / 6;

class GameAutoplay : public ::testing::Test {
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
    AutoplayRun::Reset();
    RunControl::Reset();
    LaunchOptions::SetCurrent(LaunchOptions{});
    gameManager::Instance = nullptr;
    SaveStore::ResetDefault();
    Files::SetDataDir("");
  }

  // Plays `levels` levels from the first launch until the game asks the run to end (at most
  // a minute of game time a level). `fresh` sees every new controller before its first
  // frame, `frame` sees the controller after every frame.
  void Play(int levels, const std::function<void(gameManager&)>& fresh = {},
            const std::function<void(gameManager&)>& frame = {}) {
    LaunchOptions options;
    options.headless = true;
    options.autoplayLevels = levels;
    LaunchOptions::SetCurrent(options);
    engine.LoadSceneNow("game");
    const std::int64_t limit = *options.frameLimit();
    Ref<gameManager> last;
    while (!RunControl::ExitRequested() && engine.frameCount() < limit) {
      GameObject* manager = GameObject::FindWithTag("manager");
      gameManager* gm = manager ? manager->GetComponent<gameManager>() : nullptr;
      if (gm && last.get() != gm) {
        last = gm;
        if (fresh) fresh(*gm);
      }
      engine.tick(kFrame);
      if (frame && last) frame(*last);
    }
  }

  test::TempDir data;
  Graphics graphics{std::make_unique<NullDevice>()};
  Engine engine;
};

// Every designed level from a first launch, as the game reloads itself after each.
TEST_F(GameAutoplay, TheDesignedLevelsEarnTheirStarsLevelAfterLevel) {
  // Which taps poured together, level by level.
  std::map<int, std::set<std::pair<int, int>>> mixes;
  Play(kPlayedLevels, {}, [&](gameManager& gm) {
    const CreamDispenser* d = gm.dispenerScript.get();
    if (d && d->activeFlavorID.size() == 2 && d->activeFlavorID[0] != d->activeFlavorID[1])
      mixes[gm.level].insert(std::minmax(d->activeFlavorID[0], d->activeFlavorID[1]));
  });
  ASSERT_EQ(RunControl::ExitRequested(), 0)
      << "the bot ends the run when its levels are played, at frame " << engine.frameCount();

  const auto& played = AutoplayRun::Get().levels();
  ASSERT_EQ(played.size(), static_cast<std::size_t>(kPlayedLevels));
  int threeStars = 0;
  double money = 0;
  for (std::size_t i = 0; i < played.size(); ++i) {
    const AutoplayRun::Level& l = played[i];
    SCOPED_TRACE("level " + std::to_string(l.level));
    EXPECT_EQ(l.level, static_cast<int>(i) + 1);
    EXPECT_EQ(l.levelId, static_cast<int>(i)) << "a designed level plays its own entry";
    EXPECT_FALSE(l.procedural);
    EXPECT_EQ(l.storedLevel, l.level + 1);
    // No ad is ever ready in this build, so the single reward is the one on offer.
    EXPECT_EQ(l.reward, "single");
    EXPECT_GT(l.money, money) << "the level paid";
    money = l.money;
    EXPECT_EQ(l.stars, l.level) << "one star a level";
    EXPECT_GT(l.frames, 300) << "a whole level, pour and panels, takes more than five seconds";
    if (l.percentage >= 75.0f && l.starsLit == 3) ++threeStars;
    if (l.starsLit == 3) {
      EXPECT_GE(l.percentage, 75.0f) << "three stars light at 75 %";
    }
  }
  EXPECT_GE(threeStars, kThreeStarLevelsAtLeast);
  RecordProperty("threeStarLevels", threeStars);
  EXPECT_EQ(progress::IntOr(progress::kLevel, 0), kPlayedLevels + 1);

  // Level 11 asks for two buttons at once, and only there do two taps pour together: its
  // two scored taps, 0 and 2.
  EXPECT_EQ(mixes[11], (std::set<std::pair<int, int>>{{0, 2}}));
  mixes.erase(11);
  EXPECT_TRUE(mixes.empty()) << "level " << mixes.begin()->first << " mixed";

  // Everything went through the input module: pointer presses on the pour and reward
  // buttons, and the pour key of the second button on level 11.
  const InputModule& input = engine.module<InputModule>();
  EXPECT_GE(input.pointerPresses(), 2u * kPlayedLevels);
  EXPECT_EQ(input.keyPresses(), 1u);

  // The report's section lists every level with the figures of the record.
  nlohmann::json report = RunReport::Build()["autoplay"];
  EXPECT_EQ(report["levelsAsked"], kPlayedLevels);
  ASSERT_EQ(report["levels"].size(), static_cast<std::size_t>(kPlayedLevels));
  const nlohmann::json& fifth = report["levels"][4];
  for (const char* field : {"level", "levelId", "procedural", "percentage", "starsLit", "money", "gems", "stars",
                            "frames", "storedLevel", "reward"})
    EXPECT_TRUE(fifth.contains(field)) << field;
  EXPECT_EQ(fifth["level"], 5);
  EXPECT_EQ(fifth["storedLevel"], 6);
  EXPECT_DOUBLE_EQ(fifth["money"].get<double>(), played[4].money);
}

// Ads that are always ready, and a rewarded video that always pays: the rest of the
// publisher and of the ad facade stay the seams.
class ReadyPublisher final : public PublisherPort {
 public:
  explicit ReadyPublisher(std::shared_ptr<PublisherPort> seam) : seam_(std::move(seam)) {}
  bool Present() const override { return seam_->Present(); }
  std::string ChannelName() const override { return seam_->ChannelName(); }
  void ReportCustomEvent(const std::string& name) override { seam_->ReportCustomEvent(name); }
  void ReportLevel(const std::string& n, const std::string& v) override { seam_->ReportLevel(n, v); }
  bool ShowMoreGames() const override { return seam_->ShowMoreGames(); }
  bool HasExitDialog() const override { return seam_->HasExitDialog(); }
  void OpenExitDialog() override { seam_->OpenExitDialog(); }
  bool IsReady(const std::string&) const override { return true; }
  void OpenAd(const std::string& p, Ref<GameObject> rect, bool whenReady) override {
    seam_->OpenAd(p, rect, whenReady);
  }
  void CloseAd(const std::string& p) override { seam_->CloseAd(p); }
  void OpenStorePage(const std::string& id) override { seam_->OpenStorePage(id); }

 private:
  std::shared_ptr<PublisherPort> seam_;
};

class PayingAds final : public AdFacadePort {
 public:
  void BindController(gameManager& gm) override { bound_ = &gm; }
  void MarkFirstSession() override {}
  void ShowPacedInterstitial() override {}
  void ShowRewardedVideo(const std::string& request) override {
    ++videos;
    if (gameManager* gm = bound_.get(); gm && request == "decoration") gm->goToNxtLvlWithTribleReward();
  }
  void OpenRewarded(const std::string&, RewardCallback done) override { done(true); }
  int videos = 0;

 private:
  Ref<gameManager> bound_;
};

TEST_F(GameAutoplay, TheTripleRewardIsTakenWhenReadyFirstAndThenEveryOtherTime) {
  auto ads = std::make_shared<PayingAds>();
  Play(4, [&](gameManager& gm) {
    gm.ports.publisher = std::make_shared<ReadyPublisher>(gm.ports.publisher);
    gm.ports.ads = ads;
  });
  ASSERT_EQ(RunControl::ExitRequested(), 0);
  const auto& played = AutoplayRun::Get().levels();
  ASSERT_EQ(played.size(), 4u);
  EXPECT_EQ(ads->videos, 2);
  double before = 0;
  double perPoint[4] = {};
  for (std::size_t i = 0; i < played.size(); ++i) {
    EXPECT_EQ(played[i].reward, i % 2 == 0 ? "triple" : "single") << "level " << played[i].level;
    ASSERT_GT(played[i].percentage, 0.0f);
    perPoint[i] = (played[i].money - before) / played[i].percentage;
    before = played[i].money;
  }
  // What a point of match pays: three times as much with the triple reward.
  EXPECT_NEAR(perPoint[0], 3 * perPoint[1], 1e-3);
  EXPECT_NEAR(perPoint[2], 3 * perPoint[3], 1e-3);
  EXPECT_NEAR(perPoint[1], perPoint[3], 1e-3);
}

}  // namespace
}  // namespace ss
