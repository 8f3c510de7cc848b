// The background tune as heard: its length and format, its loudness, and its notes. The
// tune is synthesised at start, so a slip in the oscillators (a wrong step, a phase that
// drifts, a decay that runs away) shows here as the wrong pitches or a level off its peak.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "services/SoundClips.h"

namespace ss {
namespace {

double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Power of one frequency over the samples [from, to) (Goertzel), per sample.
double Power(const std::vector<std::int16_t>& x, std::size_t from, std::size_t to, double hz, int rate) {
  const double w = 2 * 3.14159265358979323846 * hz / rate, c = 2 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (std::size_t i = from; i < to; ++i) {
    const double s = x[i] / 32768.0 + c * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  return (s1 * s1 + s2 * s2 - c * s1 * s2) / static_cast<double>(to - from);
}

TEST(SoundClipsTest, TheTuneIsFourBarsAtNinetyBeatsAMinutePeakingAtItsLevel) {
  const auto bgm = SoundClips::Bgm();
  ASSERT_TRUE(bgm);
  EXPECT_EQ(bgm->channels(), 1);
  EXPECT_NEAR(bgm->length(), 16 * 60.0 / 90.0, 1e-3);
  int peak = 0;
  for (std::int16_t v : bgm->samples()) peak = std::max(peak, std::abs(static_cast<int>(v)));
  EXPECT_NEAR(peak, 0.45 * 32767, 2);
}

// Each bar's chord rings in that bar: its pad notes carry far more power than a semitone
// beside them, which no chord of the progression holds.
TEST(SoundClipsTest, EachBarSoundsItsChord) {
  const auto bgm = SoundClips::Bgm();
  ASSERT_TRUE(bgm);
  const auto& x = bgm->samples();
  const int rate = bgm->sampleRate();
  const std::size_t bar = x.size() / 4;
  struct Case {
    int bar, inChord, outside;
  };
  // C (C4), Am (A3), F (F4), G (B3), each against the note a semitone up (no chord has it).
  for (const Case& c : {Case{0, 60, 61}, Case{1, 57, 58}, Case{2, 65, 66}, Case{3, 59, 60}}) {
    // The bar's middle half: the previous chord's release is over and this one is held.
    const std::size_t from = c.bar * bar + bar / 4, to = c.bar * bar + 3 * bar / 4;
    const double in = Power(x, from, to, Midi(c.inChord), rate);
    const double out = Power(x, from, to, Midi(c.outside), rate);
    EXPECT_GT(in, 20 * out) << "bar " << c.bar << ": note " << c.inChord << " against " << c.outside;
  }
}

}  // namespace
}  // namespace ss
