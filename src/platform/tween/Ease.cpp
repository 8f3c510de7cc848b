#include "platform/tween/Ease.h"

#include <array>
#include <cctype>
#include <cmath>

namespace ss {
namespace {

constexpr float kPi = 3.14159265358979f;

using Curve = float (*)(float t, float overshoot);

// The in-curve of a family defines the rest: out(t) = 1 − in(1 − t), and in-out runs
// the in-curve over the first half and the out-curve over the second.
template <Curve In>
float Out(float t, float s) {
  return 1.0f - In(1.0f - t, s);
}
template <Curve In>
float InOut(float t, float s) {
  return t < 0.5f ? 0.5f * In(2.0f * t, s) : 0.5f + 0.5f * Out<In>(2.0f * t - 1.0f, s);
}

float Linear(float t, float) { return t; }
float Quad(float t, float) { return t * t; }
float Cubic(float t, float) { return t * t * t; }
float Quart(float t, float) { return t * t * t * t; }
float Quint(float t, float) { return t * t * t * t * t; }
float Sine(float t, float) { return 1.0f - std::cos(t * kPi * 0.5f); }
float Expo(float t, float) { return t <= 0.0f ? 0.0f : std::exp2(10.0f * t - 10.0f); }
float Circ(float t, float) { return 1.0f - std::sqrt(std::fmax(0.0f, 1.0f - t * t)); }
float Back(float t, float s) { return t * t * ((s + 1.0f) * t - s); }
// Period 0.3 of the whole and full amplitude, the customary spring.
float Elastic(float t, float) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * (2.0f * kPi / 3.0f));
}
// Four bounces of decreasing height, written as the out-curve: a falling ball.
float BounceOut(float t, float) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
float Bounce(float t, float s) { return 1.0f - BounceOut(1.0f - t, s); }

// The spring's in-out form uses a longer period (0.45) so each half still shows a full swing.
float ElasticInOut(float t, float) {
  constexpr float c = 2.0f * kPi / 4.5f;
  if (t < 0.5f) return -0.5f * std::exp2(20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c);
  return 0.5f * std::exp2(-20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c) + 1.0f;
}

// The back in-out curve swings by a wider factor so each half overshoots as much as the
// single-sided curves do.
float BackInOut(float t, float s) { return InOut<Back>(t, s * 1.525f); }

struct Entry {
  Curve curve;
  const char* name;
};

// Indexed by Ease; the static_assert below keeps it in step with the enum.
constexpr std::array<Entry, kEaseCount> kTable{{
    {Linear, "linear"},
    {Quad, "inQuad"}, {Out<Quad>, "outQuad"}, {InOut<Quad>, "inOutQuad"},
    {Cubic, "inCubic"}, {Out<Cubic>, "outCubic"}, {InOut<Cubic>, "inOutCubic"},
    {Quart, "inQuart"}, {Out<Quart>, "outQuart"}, {InOut<Quart>, "inOutQuart"},
    {Quint, "inQuint"}, {Out<Quint>, "outQuint"}, {InOut<Quint>, "inOutQuint"},
    {Sine, "inSine"}, {Out<Sine>, "outSine"}, {InOut<Sine>, "inOutSine"},
    {Expo, "inExpo"}, {Out<Expo>, "outExpo"}, {InOut<Expo>, "inOutExpo"},
    {Circ, "inCirc"}, {Out<Circ>, "outCirc"}, {InOut<Circ>, "inOutCirc"},
    {Back, "inBack"}, {Out<Back>, "outBack"}, {BackInOut, "inOutBack"},
    {Elastic, "inElastic"}, {Out<Elastic>, "outElastic"}, {ElasticInOut, "inOutElastic"},
    {Bounce, "inBounce"}, {BounceOut, "outBounce"}, {InOut<Bounce>, "inOutBounce"},
}};
static_assert(kTable.size() == static_cast<std::size_t>(Ease::InOutBounce) + 1);

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

float EaseValue(Ease ease, float t, float overshoot) {
  if (!(t > 0.0f)) return 0.0f;  // also catches NaN
  if (t >= 1.0f) return 1.0f;
  auto index = static_cast<std::size_t>(ease);
  if (index >= kTable.size()) return t;
  return kTable[index].curve(t, overshoot);
}

float EaseAt(Ease ease, double elapsed, double duration, float overshoot) {
  if (duration <= 0.0) return 1.0f;
  return EaseValue(ease, static_cast<float>(elapsed / duration), overshoot);
}

std::optional<Ease> EaseFromName(std::string_view name) {
  for (std::size_t i = 0; i < kTable.size(); ++i)
    if (SameNameIgnoringCase(name, kTable[i].name)) return static_cast<Ease>(i);
  return std::nullopt;
}

const char* EaseName(Ease ease) {
  auto index = static_cast<std::size_t>(ease);
  return index < kTable.size() ? kTable[index].name : "linear";
}

}  // namespace ss
