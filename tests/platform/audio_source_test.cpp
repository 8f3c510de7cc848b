// Audio sources on OpenAL's silent "No Output" device (ALSOFT_DRIVERS=null, where playback
// really advances in real time) and on the muted device the game falls back to when no
// output opens (playback then follows the engine's clock).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynth.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"

namespace ss {
namespace {

using namespace std::chrono_literals;

// A clip of `seconds` of a quiet tone.
std::shared_ptr<AudioClip> Tone(double seconds, int channels = 1) {
  // One frame holds a sample for each channel, so the buffer is frames times channels. A part of a
  // frame is cut off: 0.05 s gives 1102 frames, or 2204 samples in stereo.
  std::size_t frames = static_cast<std::size_t>(seconds * 22050);
  std::vector<std::int16_t> s(frames * channels);
  // A ramp from 0 to 4900 that starts again every 50 samples, about 15% of full scale.
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<std::int16_t>((i % 50) * 100);
  return AudioClip::FromPcm16("tone", std::move(s), channels, 22050);
}

// Polls a real-time condition; the null device plays in real time on its own thread.
template <class F>
bool Within(std::chrono::milliseconds limit, F&& condition) {
  // The steady clock doesn't jump when the system time is changed, so the limit stays a true
  // length of time.
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(5ms);
  }
  // One last look after the limit, so a condition that came true during the final sleep still
  // counts.
  return condition();
}

class NullDeviceAudio : public ::testing::Test {
 protected:
  // The variable has to be set before Audio::Open so that it is there when the output is chosen.
  // The 0 in setenv leaves a value that is already set as it is.
  void SetUp() override {
    // ctest sets it; a direct run of the binary gets the same silent device.
    setenv("ALSOFT_DRIVERS", "null", 0);
    LogCapture quiet;
    ASSERT_TRUE(Audio::Open()) << "OpenAL's null backend should always open";
  }
  // Runs before the members are destroyed, so the device is closed while the engine still exists.
  void TearDown() override { Audio::Close(); }
  Engine engine;
};

TEST_F(NullDeviceAudio, PlaysOnceThenStops) {
  EXPECT_FALSE(Audio::muted());
  auto* source = GameObject::Create("sound")->AddComponent<AudioSource>();
  source->SetClip(Tone(0.1));
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  // The limit is far longer than the clip, to allow for a busy machine. The poll returns as soon
  // as the sound ends, so a normal run doesn't wait for it.
  EXPECT_TRUE(Within(3000ms, [&] { return !source->isPlaying(); })) << "a 0.1 s clip ends";
}

TEST_F(NullDeviceAudio, LoopKeepsPlayingUntilStopped) {
  auto* source = GameObject::Create("sound")->AddComponent<AudioSource>();
  source->SetClip(Tone(0.05, 2));
  source->SetLoop(true);
  source->Play();
  std::this_thread::sleep_for(300ms);  // six lengths of the clip
  EXPECT_TRUE(source->isPlaying());
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(NullDeviceAudio, PlayStartsAgainFromTheBeginning) {
  auto* source = GameObject::Create("sound")->AddComponent<AudioSource>();
  source->SetClip(Tone(2.0));
  source->Play();
  // Waits until playback is past 0.2 s, so a time below 0.15 s after the second Play can only come
  // from a restart.
  ASSERT_TRUE(Within(3000ms, [&] { return source->playbackTime() > 0.2; }));
  source->Play();
  EXPECT_LT(source->playbackTime(), 0.15);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(NullDeviceAudio, DeactivatingAndDestroyingStop) {
  GameObject* go = GameObject::Create("sound");
  auto* source = go->AddComponent<AudioSource>();
  source->SetClip(Tone(1.0));
  source->SetLoop(true);
  source->Play();
  go->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  source->Play();  // an inactive source stays silent
  EXPECT_FALSE(source->isPlaying());
  go->SetActive(true);
  source->Play();
  DestroyImmediate(go);  // frees its device voice; nothing dangles
  // A new source must be able to play after another was destroyed in the middle of a loop.
  auto* other = GameObject::Create("other")->AddComponent<AudioSource>();
  other->SetClip(Tone(0.5));
  other->Play();
  EXPECT_TRUE(other->isPlaying());
}

TEST_F(NullDeviceAudio, ReopeningTheDeviceKeepsSourcesWorking) {
  auto* source = GameObject::Create("sound")->AddComponent<AudioSource>();
  source->SetClip(Tone(1.0));
  source->Play();
  Audio::SetMasterVolume(0.25f);
  LogCapture quiet;
  // Opens again without a close, while the source has already played on the old device. The next
  // Play has to work on the new one, and the master volume must carry over.
  ASSERT_TRUE(Audio::Open());  // every device voice and buffer is gone now
  EXPECT_FLOAT_EQ(Audio::masterVolume(), 0.25f);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  // The master volume is shared by the whole program and survives a reopen, so it is put back for
  // the tests that follow.
  Audio::SetMasterVolume(1.0f);
}

class MutedAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    LogCapture log;
    // A device name that doesn't exist makes the open fail on any machine, with or without sound
    // output.
    opened = Audio::Open("softserve test: no such output device");
    warned = log.Contains("muted", LogLevel::Warning);
  }
  void TearDown() override { Audio::Close(); }
  // Both flags start as the opposite of what the test expects, so they pass only if SetUp really
  // changed them.
  bool opened = true;
  bool warned = false;
  Engine engine;
};

TEST_F(MutedAudio, AFailedOpenIsMutedAndSaysSo) {
  EXPECT_FALSE(opened);
  EXPECT_TRUE(Audio::muted());
  // Muted still counts as open: callers can go on using sources as usual.
  EXPECT_TRUE(Audio::isOpen());
  EXPECT_TRUE(warned);
  EXPECT_NE(Audio::description().find("muted"), std::string::npos);
}

TEST_F(MutedAudio, SourcesKeepTimeOnTheEngineClock) {
  auto* once = GameObject::Create("once")->AddComponent<AudioSource>();
  auto* looped = GameObject::Create("looped")->AddComponent<AudioSource>();
  auto* fast = GameObject::Create("fast")->AddComponent<AudioSource>();
  once->SetClip(Tone(0.12));
  looped->SetClip(Tone(0.12));
  looped->SetLoop(true);
  fast->SetClip(Tone(0.12));
  fast->SetPitch(2.0f);  // plays twice as fast: 0.06 s
  once->Play();
  looped->Play();
  fast->Play();
  // At 0.05 s the fast source has used 0.10 s of its 0.12 s clip and still plays. The next tick
  // would bring it to 0.20 s, so it has ended, while the normal one stands at 0.10 s.
  engine.tick(0.05f);
  EXPECT_TRUE(once->isPlaying());
  EXPECT_TRUE(fast->isPlaying());
  engine.tick(0.05f);  // 0.10 s
  EXPECT_TRUE(once->isPlaying());
  EXPECT_FALSE(fast->isPlaying());
  engine.tick(0.05f);  // 0.15 s
  EXPECT_FALSE(once->isPlaying());
  EXPECT_TRUE(looped->isPlaying());
  // 0.15 s played less one clip length of 0.12 s leaves 0.03 s: the loop carries the remainder
  // over instead of starting from 0.
  EXPECT_NEAR(looped->playbackTime(), 0.03, 1e-4);  // wrapped once
  // Time scale (a paused game) does not hold sound back.
  engine.timeScale = 0;
  once->Play();
  // Longer than the 0.12 s clip, so the source ends here if it follows the real step, and would
  // never end on scaled time.
  engine.tick(0.2f);
  EXPECT_FALSE(once->isPlaying());
  looped->Stop();
  EXPECT_FALSE(looped->isPlaying());
  EXPECT_EQ(looped->playbackTime(), 0);
}

TEST(MutedOnPurpose, HeadlessRunsAreMutedWithoutTryingAnOutput) {
  Engine engine;
  LogCapture log;
  // The reason given here becomes part of the description. This test has no fixture, so it has to
  // close the audio itself at the end.
  Audio::OpenMuted("headless");
  EXPECT_TRUE(Audio::muted());
  EXPECT_EQ(Audio::description(), "muted (headless)");
  EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "muting on purpose is not a fault";
  auto* source = GameObject::Create("sound")->AddComponent<AudioSource>();
  source->SetClip(Tone(0.1));
  source->Play();
  engine.tick(0.05f);
  EXPECT_TRUE(source->isPlaying());
  // Together 0.11 s, just past the 0.1 s clip.
  engine.tick(0.06f);
  EXPECT_FALSE(source->isPlaying());
  Audio::Close();
}

TEST_F(MutedAudio, NoClipMeansNothingPlays) {
  auto* source = GameObject::Create("sound")->AddComponent<AudioSource>();
  source->Play();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(MutedAudio, SettingsAreClampedAndCopiedButPlaybackIsNot) {
  GameObject* go = GameObject::Create("sound");
  auto* source = go->AddComponent<AudioSource>();
  source->SetClip(Tone(1.0));
  // Volume is held to at most 1. Pitch has a floor of 0.05, so a negative value plays very slowly
  // forward and not backward or not at all.
  source->SetVolume(3.0f);
  source->SetPitch(-1.0f);
  source->SetLoop(true);
  EXPECT_FLOAT_EQ(source->volume(), 1.0f);
  EXPECT_FLOAT_EQ(source->pitch(), 0.05f);
  // A value that is neither the default nor a limit, so finding it on the copy shows that it was
  // copied.
  source->SetPitch(1.5f);
  source->Play();
  GameObject* copy = Instantiate(go);
  auto* copied = copy->GetComponent<AudioSource>();
  ASSERT_NE(copied, nullptr);
  // Original and copy share one clip object: the pointers are equal, so the samples aren't
  // duplicated.
  EXPECT_EQ(copied->clip(), source->clip());
  EXPECT_FLOAT_EQ(copied->pitch(), 1.5f);
  EXPECT_TRUE(copied->loop());
  EXPECT_FALSE(copied->isPlaying());
  EXPECT_TRUE(source->isPlaying());

  Audio::SetMasterVolume(-2.0f);
  EXPECT_FLOAT_EQ(Audio::masterVolume(), 0.0f);
  Audio::SetMasterVolume(0.5f);
  EXPECT_FLOAT_EQ(Audio::masterVolume(), 0.5f);
  Audio::SetMasterVolume(1.0f);
}

TEST(AudioClip, RefusesSamplesItCannotPlay) {
  struct Case {
    std::size_t samples;
    int channels, rate;
    bool ok;
  };
  // Each refused row breaks one rule: 101 samples don't divide into stereo frames, 3 and 0
  // channels are neither mono nor stereo, and 1000 and 400000 Hz lie outside the accepted rates. A
  // refusal returns null and logs exactly one error.
  for (const Case& c : std::vector<Case>{{100, 1, 22050, true},
                                         {100, 2, 44100, true},
                                         {101, 2, 44100, false},
                                         {100, 3, 22050, false},
                                         {100, 0, 22050, false},
                                         {100, 1, 1000, false},
                                         {100, 1, 400000, false}}) {
    LogCapture log;
    auto clip = AudioClip::FromPcm16("c", std::vector<std::int16_t>(c.samples), c.channels, c.rate);
    EXPECT_EQ(clip != nullptr, c.ok) << c.samples << " samples, " << c.channels << " ch, " << c.rate << " Hz";
    EXPECT_EQ(log.Count(LogLevel::Error), c.ok ? 0 : 1);
  }
  // 44100 samples over 2 channels are 22050 frames, which last 1 s at 22050 Hz. Counting samples
  // instead of frames would give 2 s.
  auto stereo = AudioClip::FromPcm16("s", std::vector<std::int16_t>(44100), 2, 22050);
  EXPECT_DOUBLE_EQ(stereo->length(), 1.0);
}

TEST(ClipSynth, BuiltInClipsAreAudibleAndLoopCleanly) {
  struct Case {
    std::shared_ptr<AudioClip> clip;
    double seconds;
  };
  const std::vector<Case> cases = {{ClipSynth::PourWhoosh(), 1.5},
                                   {ClipSynth::Pop(), 0.12},
                                   {ClipSynth::CoinChime(), 0.6},
                                   {ClipSynth::MusicLoop(), 8.0}};
  for (const auto& c : cases) {
    ASSERT_TRUE(c.clip);
    EXPECT_NEAR(c.clip->length(), c.seconds, 1e-3) << c.clip->name();
    int peak = 0;
    // Widened to int before abs, because the positive of -32768 doesn't fit in 16 bits.
    for (auto s : c.clip->samples()) peak = std::max(peak, std::abs(int(s)));
    // The peak must lie above 8191, a quarter of full scale, and below 32767, where a sample cut
    // off at the limit would sit.
    EXPECT_GT(peak, 32767 / 4) << c.clip->name() << " is audible";
    EXPECT_LT(peak, 32767) << c.clip->name() << " does not clip";
  }
  // The pour loops while cream flows: the jump from its last sample to its first must be
  // no bigger than an ordinary step inside the clip.
  const auto& pour = cases[0].clip->samples();
  int maxStep = 0;
  // The largest step between neighbouring samples is the yardstick for the seam. A bigger jump
  // there would be heard as a click on each pass.
  for (std::size_t i = 1; i < pour.size(); ++i) maxStep = std::max(maxStep, std::abs(pour[i] - pour[i - 1]));
  EXPECT_LE(std::abs(pour.front() - pour.back()), maxStep);
  // Made the same way every time.
  EXPECT_EQ(ClipSynth::Pop()->samples(), cases[1].clip->samples());
}

TEST(ClipSynth, RegisteredClipsLoadByNameAndAreMadeOnce) {
  // Must come first, since the names below are found only once the clips are registered.
  RegisterBuiltinClips();
  for (const char* name : {"audio/pour", "audio/pop", "audio/coin", "audio/music"}) {
    auto a = Resources::LoadAsset<AudioClip>(name);
    auto b = Resources::LoadAsset<AudioClip>(name);
    ASSERT_TRUE(a) << name;
    // Equal pointers mean that the second load returned the clip already made and didn't build
    // another.
    EXPECT_EQ(a, b) << name;
  }
}

}  // namespace
}  // namespace ss
