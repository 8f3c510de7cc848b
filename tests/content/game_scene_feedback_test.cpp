// Haptics and sound in the scene "game" with its real feedback services: the haptics
// switch (the button, the stored setting across a level reload and a restart of the
// game), none of the game's feedback reaching the device while it is off, the pour sound
// starting over for a second pour, and the music playing on across level loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game_scene_fixture.h"
#include "platform/audio/Audio.h"
#include "platform/haptics/Haptics.h"
#include "services/SoundManager_KVPLD.h"
#include "services/iOSHapticController.h"

namespace ss::test {
namespace {

bool LookOn(gameManager& gm) { return gm.hapticBtn->transform().GetChild(0)->gameObject().activeSelf(); }
bool LookOff(gameManager& gm) { return gm.hapticBtn->transform().GetChild(1)->gameObject().activeSelf(); }
bool ControllerOn() { return iOSHapticController::instance && iOSHapticController::instance->toggle; }

// The whole switch as the player sees it and the game keeps it.
void ExpectHaptics(gameManager& gm, bool on, const std::string& when) {
  EXPECT_EQ(LookOn(gm), on) << when;
  EXPECT_EQ(LookOff(gm), !on) << when;
  EXPECT_EQ(ControllerOn(), on) << when;
  EXPECT_EQ(gm.ports.feedback->HapticsOn(), on) << when;
  EXPECT_EQ(SaveStore::Default().Exists("haptic"), on) << when;
  if (on) {
    EXPECT_EQ(SaveStore::Default().LoadString("haptic"), "on") << when;
  }
}

class GameSceneFeedback : public GameSceneTest {
 public:
  // For the moments below, which run outside the test's own body.
  void Wait(float seconds) { TickSeconds(seconds); }

 protected:
  void ReloadLevel() {
    SceneManager::LoadScene("game");
    Tick(2);
    gm = gameManager::Instance.get();
    ASSERT_NE(gm, nullptr);
  }
};

TEST_F(GameSceneFeedback, PressingTheHapticButtonTwiceReturnsToWhereItStarted) {
  for (bool startOn : {true, false}) {
    if (!startOn) {
      SaveStore::Default().Delete("haptic");
      ReloadLevel();
    }
    const std::string from = startOn ? "from on" : "from off";
    ExpectHaptics(*gm, startOn, from + ", as loaded");
    Click(gm->hapticBtn.get());
    ExpectHaptics(*gm, !startOn, from + ", pressed once");
    Click(gm->hapticBtn.get());
    ExpectHaptics(*gm, startOn, from + ", pressed twice");
  }
}

// Every moment of the game's feedback that the scene can reach today, with what it
// makes the device feel while haptics are on.
struct Moment {
  const char* name;
  std::function<void(GameSceneFeedback&, gameManager&)> run;
  HapticKind felt;  // while on
  int times;        // how often; 0: at least once (timed taps)
};

TEST_F(GameSceneFeedback, WithHapticsOffNothingOfTheGameReachesTheDeviceAcrossReloads) {
  const float frame = kFrame;
  const std::vector<Moment> moments = {
      {"money changes", [](auto&, gameManager& gm) { gm.addMoney(25); }, HapticKind::ImpactMedium, 1},
      {"gems change", [](auto&, gameManager& gm) { gm.addGem(-1); }, HapticKind::ImpactMedium, 1},
      {"going home", [](auto&, gameManager& gm) { gm.goHome(); }, HapticKind::ImpactMedium, 1},
      // The first pouring frame starts the level; the 0.1 s pour timer then taps lightly.
      {"pouring",
       [frame](GameSceneFeedback& t, gameManager& gm) {
         gm.startPouring(0);
         t.Wait(0.26f + frame);
         gm.stopPouring(0);
       },
       HapticKind::ImpactLight, 0},
      {"the level completes",
       [](auto&, gameManager& gm) {
         gm.percentage = 80;
         gm.StartCoroutine(gm.levelCompleted());
       },
       HapticKind::NotificationSuccess, 1},
      // The match panel opens 1 s later and lights a star for each threshold met.
      {"the match stars", [](GameSceneFeedback& t, gameManager&) { t.Wait(3.2f); },
       HapticKind::ImpactHeavy, 3},
  };
  for (bool on : {true, false}) {
    if (!on) {
      gm->toggleHaptic();  // the home screen with its button is gone once pouring began
      ReloadLevel();       // the next level: the switch comes from the store
      ExpectHaptics(*gm, false, "after the reload");
    }
    for (const Moment& moment : moments) {
      ScopedRecordingHaptics rec;
      moment.run(*this, *gm);
      const std::vector<HapticKind> played = rec.recorder().played();
      const std::string what = std::string(moment.name) + " with haptics " + (on ? "on" : "off");
      if (!on) {
        EXPECT_TRUE(played.empty()) << what;
        continue;
      }
      EXPECT_EQ(std::count(played.begin(), played.end(), moment.felt), static_cast<long>(played.size())) << what;
      if (moment.times > 0) {
        EXPECT_EQ(played.size(), static_cast<std::size_t>(moment.times)) << what;
      } else {
        EXPECT_GE(played.size(), 2u) << what << ": a tap every 0.1 s";
      }
    }
  }
}

// Two runs of the game on one data directory, the second a fresh start of the program.
TEST(GameRestart, TheHapticsSettingSurvivesARestartOfTheGame) {
  TempDir data;
  Files::SetDataDir(data.str());
  auto run = [&](const std::function<void(gameManager&, Engine&)>& body) {
    SaveStore::ResetDefault();
    Graphics graphics{std::make_unique<NullDevice>()};
    Engine engine;
    engine.module<InputModule>();
    Graphics::AttachTo(engine);
    RegisterGameScene();
    engine.LoadSceneNow("game");
    for (int i = 0; i < 2; ++i) engine.tick(kFrame);
    ASSERT_TRUE(gameManager::Instance);
    body(*gameManager::Instance, engine);
    gameManager::Instance = nullptr;
  };
  run([](gameManager& gm, Engine&) {
    ExpectHaptics(gm, true, "a first launch");
    gm.toggleHaptic();
    ExpectHaptics(gm, false, "switched off");
  });
  EXPECT_FALSE(iOSHapticController::instance) << "gone with its run";
  run([](gameManager& gm, Engine&) {
    ExpectHaptics(gm, false, "the next start");
    ScopedRecordingHaptics rec;
    gm.addMoney(1);
    EXPECT_TRUE(rec.recorder().played().empty());
  });
  SaveStore::ResetDefault();
  Files::SetDataDir("");
}

// The sounds on the muted device, whose sources keep time on the engine's clock.
class GameSceneSound : public GameSceneTest {
 protected:
  void SetUp() override {
    Audio::OpenMuted("game scene sound test");
    GameSceneTest::SetUp();
  }
  void TearDown() override {
    GameSceneTest::TearDown();
    Audio::Close();
  }
  static AudioSource* Sound(const std::string& name) {
    SoundManager_KVPLD* manager = SoundManager_KVPLD::_soundManager.get();
    if (!manager) return nullptr;
    for (const Sound_KVPLD& sound : manager->sounds_KVPLD)
      if (sound.name == name) return sound.source.get();
    return nullptr;
  }
};

TEST_F(GameSceneSound, BothSoundsAreConfiguredAndOnlyTheMusicPlaysAtFirst) {
  for (const char* name : {"BGM", "MakeIceCream"}) {
    AudioSource* source = Sound(name);
    ASSERT_NE(source, nullptr) << name;
    ASSERT_NE(source->clip(), nullptr) << name;
    EXPECT_GT(source->clip()->length(), 1.0) << name;
    EXPECT_TRUE(source->loop()) << name;
    EXPECT_GT(source->volume(), 0.0f) << name;
    EXPECT_EQ(source->isPlaying(), std::string(name) == "BGM") << name;
  }
}

TEST_F(GameSceneSound, PouringAgainWhileThePourSoundPlaysStartsItFromTheBeginning) {
  AudioSource* pour = Sound("MakeIceCream");
  ASSERT_NE(pour, nullptr);
  gm->startPouring(0);
  TickSeconds(1);
  const double played = pour->playbackTime();
  EXPECT_GT(played, 0.9);
  gm->startPouring(2);  // a second button joins while the first is held
  EXPECT_TRUE(pour->isPlaying());
  EXPECT_NEAR(pour->playbackTime(), 0.0, 1e-9) << "from the beginning, after " << played << " s";
  Tick(6);
  EXPECT_LT(pour->playbackTime(), 0.2);
  gm->stopPouring(2);
  EXPECT_FALSE(pour->isPlaying()) << "releasing either button silences the pour";
  gm->stopPouring(0);
}

TEST_F(GameSceneSound, TheMusicPlaysOnAcrossLevelLoadsWithoutStartingOver) {
  SoundManager_KVPLD* manager = SoundManager_KVPLD::_soundManager.get();
  AudioSource* music = Sound("BGM");
  ASSERT_NE(music, nullptr);
  TickSeconds(2);
  double before = music->playbackTime();
  for (int level = 0; level < 3; ++level) {
    SceneManager::LoadScene("game");  // what finishing, restarting or leaving a level does
    Tick(3);
    gm = gameManager::Instance.get();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(SoundManager_KVPLD::_soundManager.get(), manager) << "level " << level;
    EXPECT_EQ(Sound("BGM"), music);
    EXPECT_TRUE(music->isPlaying());
    const double now = music->playbackTime();
    EXPECT_NEAR(now, std::fmod(before + 3 * kFrame, music->clip()->length()), 1e-4) << "level " << level;
    before = now;
  }
  std::size_t managers = 0;
  for (GameObject* root : engine.roots()) managers += root->GetComponentsInChildren<SoundManager_KVPLD>(true).size();
  EXPECT_EQ(managers, 1u);
  EXPECT_EQ(manager->gameObject()->GetComponents<AudioSource>().size(), 2u);
}

}  // namespace
}  // namespace ss::test
