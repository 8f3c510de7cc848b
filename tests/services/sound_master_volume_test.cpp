// The master volume (what the pause hook turns to 0 while an ad covers the game) reaches
// every sound of the manager, including one started while it is down. Heard for real:
// OpenAL's wave-file writer mixes in real time into a file, which is read back.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "services/SoundManager_KVPLD.h"
#include "support/TempDir.h"

namespace ss {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRate = 22050;

std::shared_ptr<AudioClip> Tone(double frequency, double seconds) {
  std::vector<std::int16_t> s(static_cast<std::size_t>(seconds * kRate));
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<std::int16_t>(12000 * std::sin(2 * 3.14159265358979 * frequency * static_cast<double>(i) / kRate));
  return AudioClip::FromPcm16("tone", std::move(s), 1, kRate);
}

// The samples of the writer's float WAV (any channel count), and its frame rate.
struct Wave {
  std::vector<float> samples;
  int channels = 0;
  int rate = 0;
  // Root mean square over [from, to) seconds.
  double Rms(double from, double to) const {
    const auto first = static_cast<std::size_t>(from * rate) * channels;
    const auto last = std::min(samples.size(), static_cast<std::size_t>(to * rate) * channels);
    double sum = 0;
    for (std::size_t i = first; i < last; ++i) sum += double(samples[i]) * samples[i];
    return last > first ? std::sqrt(sum / double(last - first)) : -1;
  }
};

Wave ReadWave(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Wave wave;
  auto u16 = [&](std::size_t at) { return std::uint16_t(std::uint8_t(bytes[at]) | std::uint8_t(bytes[at + 1]) << 8); };
  auto u32 = [&](std::size_t at) { return std::uint32_t(u16(at) | std::uint32_t(u16(at + 2)) << 16); };
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id(&bytes[at], 4);
    const std::uint32_t size = u32(at + 4);
    if (id == "fmt ") {
      wave.channels = u16(at + 10);
      wave.rate = static_cast<int>(u32(at + 12));
    } else if (id == "data") {
      // The writer leaves the size open until it closes; take what is there.
      const std::size_t n = (bytes.size() - (at + 8)) / sizeof(float);
      wave.samples.resize(n);
      std::memcpy(wave.samples.data(), &bytes[at + 8], n * sizeof(float));
      break;
    }
    at += 8 + size + (size & 1);
  }
  return wave;
}

TEST(SoundMasterVolume, ReachesEverySourceOfTheManager) {
  test::TempDir dir;
  const auto file = dir.path() / "out.wav";
  const auto conf = dir.path() / "alsoft.conf";
  std::ofstream(conf) << "[general]\ndrivers = wave\n[wave]\nfile = " << file.string() << "\n";
  setenv("ALSOFT_DRIVERS", "wave", 1);
  setenv("ALSOFT_CONF", conf.c_str(), 1);
  {
    LogCapture quiet;
    Audio::Open();
  }
  // The writer makes its file as the device opens.
  if (Audio::muted() || !std::filesystem::exists(file)) {
    const std::string device = Audio::description();
    Audio::Close();
    GTEST_SKIP() << "no wave writer: OpenAL was set up before this test in this process (" << device << ")";
  }
  {
    Engine engine;
    auto* go = GameObject::Create("SoundManager_KVPLD");
    go->SetActive(false);
    auto* manager = go->AddComponent<SoundManager_KVPLD>();
    manager->sounds_KVPLD = {{.name = "BGM", .clip = Tone(330, 1), .volume = 0.5f, .loop = true},
                             {.name = "MakeIceCream", .clip = Tone(550, 1), .volume = 0.5f, .loop = true},
                             {.name = "Late", .clip = Tone(440, 1), .volume = 1.0f, .loop = true}};
    go->SetActive(true);
    const Clock::time_point opened = Clock::now();
    engine.tick(0.016f);  // Start: the music
    manager->play("MakeIceCream");
    auto at = [&] { return std::chrono::duration<double>(Clock::now() - opened).count(); };
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    const double down = at();
    Audio::SetMasterVolume(0);
    manager->play("Late");  // started while everything is turned down
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    const double back = at();
    Audio::SetMasterVolume(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    const double end = at();
    Audio::Close();  // the writer finishes the file

    const Wave wave = ReadWave(file);
    ASSERT_GT(wave.rate, 0);
    ASSERT_GT(wave.samples.size(), static_cast<std::size_t>(wave.rate * wave.channels));
    // Half a window of slack at each edge covers the mixer's latency.
    const double loud = wave.Rms(0.15, down - 0.15);
    const double muted = wave.Rms(down + 0.2, back - 0.1);
    const double again = wave.Rms(back + 0.2, end - 0.15);
    EXPECT_GT(loud, 0.05) << "both sounds are heard";
    EXPECT_LT(muted, 1e-4) << "at master volume 0 nothing is heard, the late sound neither";
    EXPECT_GT(again, loud * 1.2) << "all three are heard once it is back";
  }
  Audio::SetMasterVolume(1);
}

}  // namespace
}  // namespace ss
