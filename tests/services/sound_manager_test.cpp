// The sound manager on the muted device, where playback follows the engine's clock: one
// source per configured sound, the music from before the first frame, play from the
// beginning, and a scene reload that neither restarts the music nor adds sources.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "services/SoundManager_KVPLD.h"

namespace ss {
namespace {

constexpr float kFrame = 1.0f / 64;  // binary: seconds add up exactly

// Mono samples, all zero, at 22050 a second: 20 seconds are 441000 samples. Only the length
// matters to these tests, as they follow playback time and not sound.
std::shared_ptr<AudioClip> Silence(double seconds) {
  return AudioClip::FromPcm16("clip", std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 22050)), 1, 22050);
}

template <class T>
std::size_t CountOf() {
  std::size_t n = 0;
  // The argument true includes inactive objects, so a leftover copy that was merely switched off
  // would be counted too.
  for (GameObject* root : Engine::Get().roots()) n += root->GetComponentsInChildren<T>(true).size();
  return n;
}

// Every load makes a manager, as the game scene does, beside an ordinary level object.
void BuildSoundScene() {
  GameObject::Create("level");
  auto* go = GameObject::Create("SoundManager_KVPLD");
  // Kept inactive until the list is filled; on an active object the manager would wake inside
  // AddComponent with no sounds to make sources for.
  go->SetActive(false);
  auto* manager = go->AddComponent<SoundManager_KVPLD>();
  manager->sounds_KVPLD = {
      {.name = "BGM", .clip = Silence(20), .volume = 0.35f, .pitch = 1.0f, .loop = true},
      {.name = "MakeIceCream", .clip = Silence(4), .volume = 0.6f, .pitch = 1.25f, .loop = true},
  };
  go->SetActive(true);
}

// The muted device is opened before the scene loads, because the manager starts the music as it
// comes up. The pointer kept here is what the reload test compares with later.
class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Audio::OpenMuted("sound manager test");
    SceneManager::Register("sound-scene", BuildSoundScene);
    engine.LoadSceneNow("sound-scene");
    Tick(1);
    manager = SoundManager_KVPLD::_soundManager.get();
    ASSERT_NE(manager, nullptr);
  }
  // Runs before the engine member is destroyed, so the audio closes while the scene's sources
  // still exist.
  void TearDown() override { Audio::Close(); }
  void Tick(int frames) {
    for (int i = 0; i < frames; ++i) engine.tick(kFrame);
  }
  AudioSource* Source(std::size_t i) { return manager->sounds_KVPLD.at(i).source.get(); }

  Engine engine;
  SoundManager_KVPLD* manager = nullptr;
};

TEST_F(SoundManagerTest, EachSoundGetsItsOwnSourceAsConfiguredAndOnlyTheMusicStarts) {
  struct Want {
    float volume, pitch;
    bool loop, playing;
  };
  // Both sounds loop, so looping cannot be what selects the one that starts; only the first, the
  // music, may be playing.
  const Want want[] = {{0.35f, 1.0f, true, true}, {0.6f, 1.25f, true, false}};
  EXPECT_EQ(manager->gameObject()->GetComponents<AudioSource>().size(), 2u);
  for (std::size_t i = 0; i < std::size(want); ++i) {
    AudioSource* source = Source(i);
    ASSERT_NE(source, nullptr) << i;
    EXPECT_EQ(source->gameObject(), manager->gameObject());
    EXPECT_EQ(source->clip(), manager->sounds_KVPLD[i].clip);
    EXPECT_FLOAT_EQ(source->volume(), want[i].volume);
    EXPECT_FLOAT_EQ(source->pitch(), want[i].pitch);
    EXPECT_EQ(source->loop(), want[i].loop);
    EXPECT_EQ(source->isPlaying(), want[i].playing) << manager->sounds_KVPLD[i].name;
  }
  EXPECT_NE(Source(0), Source(1));
}

TEST_F(SoundManagerTest, PlayStartsFromTheBeginningEvenWhilePlayingAndStopStops) {
  manager->play("MakeIceCream");
  // 64 frames of 1/64 s are exactly one second, well inside the 4 second clip, so the loop has not
  // wrapped.
  Tick(64);
  EXPECT_NEAR(Source(1)->playbackTime(), 1.25, 1e-6) << "one second at pitch 1.25";
  manager->play("MakeIceCream");
  // Checked without a tick in between: play itself sets the position back to zero.
  EXPECT_NEAR(Source(1)->playbackTime(), 0.0, 1e-6);
  EXPECT_TRUE(Source(1)->isPlaying());
  manager->stop("MakeIceCream");
  EXPECT_FALSE(Source(1)->isPlaying());
  EXPECT_TRUE(Source(0)->isPlaying()) << "the music is not touched";
}

TEST_F(SoundManagerTest, ASceneReloadKeepsTheMusicGoingWithoutNewSources) {
  // Two seconds of music, so that a restart would show as a clear drop in the playback time.
  Tick(128);
  const double before = Source(0)->playbackTime();
  EXPECT_GT(before, 1.9);
  for (int load = 0; load < 3; ++load) {
    SceneManager::LoadScene("sound-scene");
    Tick(2);  // the copy wakes, is removed, and its Start would have come in between
  }
  // The first manager survives each load, and the copy the scene builds gives way to it.
  EXPECT_EQ(SoundManager_KVPLD::_soundManager.get(), manager);
  EXPECT_EQ(CountOf<SoundManager_KVPLD>(), 1u);
  // Two sounds, two sources: three loads must not leave any behind from the removed copies.
  EXPECT_EQ(CountOf<AudioSource>(), 2u);
  EXPECT_TRUE(Source(0)->isPlaying());
  // Three loads of two frames are 6/64 = 0.09375 s. The music must have advanced by just that, far
  // from the end of its 20 second clip.
  EXPECT_NEAR(Source(0)->playbackTime(), before + 6 * kFrame, 1e-6) << "the music was not started again";
}

TEST_F(SoundManagerTest, AnUnconfiguredNameIsAnErrorThatNamesItAndPlaysNothing) {
  LogCapture log;
  manager->play("Fanfare");
  manager->stop("Fanfare");
  EXPECT_TRUE(log.Contains("\"Fanfare\"", LogLevel::Error));
  // One error from play and one from stop; an unknown name is not ignored by either call.
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_TRUE(Source(0)->isPlaying());
  EXPECT_FALSE(Source(1)->isPlaying());
}

}  // namespace
}  // namespace ss
