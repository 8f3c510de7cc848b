#include "services/SoundClips.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/audio/ClipSynth.h"

namespace ss::SoundClips {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kRate = ClipSynth::kSampleRate;
constexpr double kBeat = 60.0 / 90.0;
constexpr int kBeats = 16;

double Frequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// One sine of a voice: `multiple` times its frequency, at `weight`.
struct Partial {
  double multiple, weight;
};

// A loop of whole frames that notes are mixed into round its end.
class Loop {
 public:
  explicit Loop(std::size_t frames) : x_(frames, 0.0) {}

  // One voice from `start` beats for `beats` beats (plus its release): the sum of its
  // partials (multiples of `frequency` with their weights) shaped by `envelope` (seconds
  // since the start, seconds held, e^(−decay·t) → gain). The tune is made while the game
  // starts, so the sines are phasors turned by one complex product a sample and the decay
  // a running product: no sin or exp per sample.
  template <std::size_t N, class Envelope>
  void Add(double start, double beats, double frequency, double amplitude, double tail,
           const std::array<Partial, N>& partials, double decay, Envelope envelope) {
    const double held = beats * kBeat;
    const auto first = static_cast<std::size_t>(std::lround(start * kBeat * kRate));
    const auto frames = static_cast<std::size_t>((held + tail) * kRate);
    struct Phasor {
      double re, im, stepRe, stepIm, weight;
    };
    std::array<Phasor, N> phasors{};
    for (std::size_t k = 0; k < N; ++k) {
      const double step = 2 * kPi * frequency * partials[k].multiple / kRate;
      phasors[k] = {1, 0, std::cos(step), std::sin(step), partials[k].weight};
    }
    const double fade = std::exp(-decay / kRate);
    double decayed = 1;
    std::size_t at = first % x_.size();
    for (std::size_t i = 0; i < frames; ++i) {
      const double t = static_cast<double>(i) / kRate;
      double wave = 0;
      for (Phasor& ph : phasors) {
        wave += ph.weight * ph.im;
        const double re = ph.re * ph.stepRe - ph.im * ph.stepIm;
        ph.im = ph.re * ph.stepIm + ph.im * ph.stepRe;
        ph.re = re;
      }
      x_[at] += amplitude * envelope(t, held, decayed) * wave;
      if (++at == x_.size()) at = 0;
      decayed *= fade;
    }
  }

  std::vector<std::int16_t> Pcm(double peak) const {
    double maxAbs = 1e-9;
    for (double v : x_) maxAbs = std::max(maxAbs, std::abs(v));
    const double gain = peak / maxAbs * 32767.0;
    std::vector<std::int16_t> out(x_.size());
    for (std::size_t i = 0; i < x_.size(); ++i)
      out[i] = static_cast<std::int16_t>(std::lround(std::clamp(x_[i] * gain, -32767.0, 32767.0)));
    return out;
  }

 private:
  std::vector<double> x_;
};

// Soft voices: a rounded triangle (its first odd harmonics) for the pads, a sine with a
// touch of octave for the bell-like tune and the plucks.
constexpr std::array<Partial, 3> kTriangle = {{{1, 1}, {3, -1.0 / 9}, {5, 1.0 / 25}}};
constexpr std::array<Partial, 2> kBell = {{{1, 1}, {2, 0.2}}};

// Slow swell, held, slow fade after release: no edge anywhere (`decayed` is e^(−0.8 t)).
constexpr double kPadDecay = 0.8;
double PadEnvelope(double t, double held, double decayed) {
  constexpr double attack = 0.4, release = 0.7;
  const double swell = t < attack ? 0.5 - 0.5 * std::cos(kPi * t / attack) : 1.0;
  const double fall = t <= held ? 1.0 : std::max(0.0, 1.0 - (t - held) / release);
  return swell * fall * fall * (0.85 + 0.15 * decayed);
}

// A soft pluck: 8 ms rise, decay (`decayed`), and a short fade once released.
double PluckEnvelope(double t, double held, double decayed) {
  constexpr double release = 0.12;
  const double rise = std::min(1.0, t / 0.008);
  const double fall = t <= held ? 1.0 : std::max(0.0, 1.0 - (t - held) / release);
  return rise * fall * decayed;
}

struct Note {
  double beat, beats;
  int midi;
};

std::shared_ptr<AudioClip> MakeBgm() {
  Loop loop(static_cast<std::size_t>(std::lround(kBeats * kBeat * kRate)));
  // C, Am, F, G: the pad's three notes and the bass root of each bar.
  constexpr std::array<std::array<int, 3>, 4> chords = {{{60, 64, 67}, {57, 60, 64}, {57, 60, 65}, {55, 59, 62}}};
  constexpr std::array<int, 4> roots = {48, 45, 41, 43};
  for (std::size_t bar = 0; bar < chords.size(); ++bar) {
    const double at = 4.0 * static_cast<double>(bar);
    for (int midi : chords[bar])
      // Two voices a hair apart in pitch beat slowly against each other: a warm pad.
      for (double detune : {0.9985, 1.0015})
        loop.Add(at, 4, Frequency(midi) * detune, 0.09, 0.7, kTriangle, kPadDecay, PadEnvelope);
    for (double beat : {0.0, 2.0})
      loop.Add(at + beat, 1.8, Frequency(roots[bar]), 0.24, 0.12, kBell, 2.5, PluckEnvelope);
    // A quiet broken chord an octave up on the eighths keeps the bar moving.
    constexpr std::array<int, 8> pattern = {0, 1, 2, 1, 0, 1, 2, 1};
    for (std::size_t k = 0; k < pattern.size(); ++k)
      loop.Add(at + 0.5 * static_cast<double>(k), 0.45, Frequency(chords[bar][pattern[k]] + 12), 0.05, 0.12, kBell,
               6.0, PluckEnvelope);
  }
  constexpr std::array<Note, 18> tune = {{
      {0, 1, 76}, {1, 1, 79}, {2, 0.5, 81}, {2.5, 0.5, 79}, {3, 1, 76},     // E G A G E
      {4, 1, 72}, {5, 1, 74}, {6, 2, 76},                                   // C D E
      {8, 1, 77}, {9, 1, 81}, {10, 0.5, 79}, {10.5, 0.5, 77}, {11, 1, 76},  // F A G F E
      {12, 1, 74}, {13, 1, 79}, {14, 1.5, 74}, {15.5, 0.25, 72}, {15.75, 0.25, 74},  // D G D, C D
  }};
  for (const Note& note : tune)
    loop.Add(note.beat, note.beats * 0.92, Frequency(note.midi), 0.22, 0.12, kBell, 1.8, PluckEnvelope);
  return AudioClip::FromPcm16("BGM", loop.Pcm(0.45), 1, kRate);
}

}  // namespace

std::shared_ptr<AudioClip> Bgm() {
  static const std::shared_ptr<AudioClip> clip = MakeBgm();
  return clip;
}

std::shared_ptr<AudioClip> MakeIceCream() {
  static const std::shared_ptr<AudioClip> clip = ClipSynth::PourWhoosh();
  return clip;
}

}  // namespace ss::SoundClips
