#include "platform/audio/ClipSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/Scene.h"

namespace ss {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = ClipSynth::kSampleRate;

// Our own noise source: the engine's generator must not be disturbed by making sounds.
struct Noise {
  std::uint32_t state = 0x9E3779B9u;
  double Next() {  // uniform in [-1, 1]
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 2147483647.5 - 1.0;
  }
};

std::vector<std::int16_t> ToPcm(const std::vector<double>& x, double peak) {
  double maxAbs = 1e-9;
  for (double v : x) maxAbs = std::max(maxAbs, std::abs(v));
  double gain = peak / maxAbs * 32767.0;
  std::vector<std::int16_t> out(x.size());
  for (std::size_t i = 0; i < x.size(); ++i)
    out[i] = static_cast<std::int16_t>(std::lround(std::clamp(x[i] * gain, -32767.0, 32767.0)));
  return out;
}

std::size_t Frames(double seconds) { return static_cast<std::size_t>(seconds * kRate); }

// A soft note: a sine with a little second harmonic, quick attack, exponential decay.
void AddNote(std::vector<double>& x, double start, double frequency, double duration, double amplitude, double decay) {
  std::size_t first = Frames(start);
  std::size_t n = Frames(duration);
  for (std::size_t i = 0; i < n && first + i < x.size(); ++i) {
    double t = i / kRate;
    double attack = std::min(1.0, t / 0.01);
    double release = std::min(1.0, (duration - t) / 0.03);  // no click at the end
    double env = attack * release * std::exp(-t * decay);
    double phase = 2 * kPi * frequency * t;
    x[first + i] += amplitude * env * (std::sin(phase) + 0.25 * std::sin(2 * phase));
  }
}

}  // namespace

namespace ClipSynth {

std::shared_ptr<AudioClip> PourWhoosh() {
  // Low-passed noise swelling gently twice per loop. The loop is seamless because the
  // tail is cross-faded into the head.
  const double seconds = 1.5;
  const std::size_t n = Frames(seconds);
  const std::size_t fade = Frames(0.25);
  std::vector<double> raw(n + fade);
  Noise noise;
  double low = 0, band = 0;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    // A two-pole state-variable filter around 700 Hz gives the soft "shhh" of cream.
    double f = 2 * std::sin(kPi * 700.0 / kRate);
    double high = noise.Next() - low - 0.7 * band;
    band += f * high;
    low += f * band;
    double t = static_cast<double>(i) / kRate;
    double swell = 0.75 + 0.25 * std::sin(2 * kPi * t * (2.0 / seconds));
    raw[i] = (0.6 * low + 0.4 * band) * swell;
  }
  std::vector<double> x(n);
  for (std::size_t i = 0; i < n; ++i) x[i] = raw[i];
  for (std::size_t i = 0; i < fade; ++i) {
    double w = static_cast<double>(i) / fade;
    x[i] = raw[i] * w + raw[n + i] * (1 - w);
  }
  return AudioClip::FromPcm16("pour", ToPcm(x, 0.5), 1, kSampleRate);
}

std::shared_ptr<AudioClip> Pop() {
  const std::size_t n = Frames(0.12);
  std::vector<double> x(n);
  double phase = 0;
  for (std::size_t i = 0; i < n; ++i) {
    double t = i / kRate;
    // A quick downward sweep, like a bubble bursting.
    double frequency = 300 + 600 * std::exp(-t * 40);
    phase += 2 * kPi * frequency / kRate;
    double env = std::min(1.0, t / 0.002) * std::exp(-t * 35);
    x[i] = env * std::sin(phase);
  }
  return AudioClip::FromPcm16("pop", ToPcm(x, 0.7), 1, kSampleRate);
}

std::shared_ptr<AudioClip> CoinChime() {
  std::vector<double> x(Frames(0.6));
  AddNote(x, 0.0, 987.77, 0.6, 0.8, 9);     // B5
  AddNote(x, 0.08, 1318.51, 0.52, 1.0, 7);  // E6
  return AudioClip::FromPcm16("coin", ToPcm(x, 0.6), 1, kSampleRate);
}

std::shared_ptr<AudioClip> MusicLoop() {
  // Two bars of a major-pentatonic tune over a bass, 120 beats a minute (0.5 s a beat):
  // 16 beats make exactly 8 s, so the loop lands on the beat.
  const double beat = 0.5;
  std::vector<double> x(Frames(16 * beat));
  constexpr std::array<double, 16> melody = {
      523.25, 587.33, 659.25, 783.99, 659.25, 587.33, 523.25, 0,  // C D E G E D C -
      587.33, 659.25, 783.99, 880.00, 783.99, 659.25, 587.33, 0,  // D E G A G E D -
  };
  constexpr std::array<double, 4> bass = {130.81, 174.61, 196.00, 130.81};  // C F G C
  for (std::size_t i = 0; i < melody.size(); ++i)
    if (melody[i] > 0) AddNote(x, i * beat, melody[i], beat * 0.95, 0.5, 4);
  for (std::size_t i = 0; i < bass.size(); ++i) AddNote(x, i * 4 * beat, bass[i], 4 * beat * 0.98, 0.45, 1.2);
  return AudioClip::FromPcm16("music", ToPcm(x, 0.35), 1, kSampleRate);
}

}  // namespace ClipSynth

void RegisterBuiltinClips() {
  auto once = [](std::shared_ptr<AudioClip> (*make)()) {
    return [make, cached = std::shared_ptr<AudioClip>()]() mutable {
      if (!cached) cached = make();
      return cached;
    };
  };
  Resources::RegisterAsset<AudioClip>("audio/pour", once(ClipSynth::PourWhoosh));
  Resources::RegisterAsset<AudioClip>("audio/pop", once(ClipSynth::Pop));
  Resources::RegisterAsset<AudioClip>("audio/coin", once(ClipSynth::CoinChime));
  Resources::RegisterAsset<AudioClip>("audio/music", once(ClipSynth::MusicLoop));
}

}  // namespace ss
