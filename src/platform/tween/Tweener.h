#pragma once
// Internal: a tween of one value read and written through a getter and a setter, for
// every value type the engine tweens (float, Vector2, Vector3, Color, Quaternion).
#include <cmath>
#include <functional>
#include <type_traits>

#include "platform/core/CallbackGuard.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "platform/tween/TweenCore.h"

namespace ss::detail {

// Interpolation and offsets per value type. Lerp is written a·(1 − t) + b·t so t = 1
// gives exactly b (and t = 0 exactly a): end values land without rounding drift.
template <class T>
struct TweenMath {
  static T Lerp(const T& a, const T& b, float t) { return a * (1.0f - t) + b * t; }
  static T Add(const T& a, const T& b) { return a + b; }
  static T Sub(const T& a, const T& b) { return a - b; }
  static T Scale(const T& a, float k) { return a * k; }
};

template <>
struct TweenMath<Color> {
  static Color Lerp(Color a, Color b, float t) { return a * (1.0f - t) + b * t; }
  static Color Add(Color a, Color b) { return a + b; }
  static Color Sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
  static Color Scale(Color a, float k) { return a * k; }
};

template <>
struct TweenMath<Quaternion> {
  // Unclamped so back and elastic curves overshoot the orientation too.
  static Quaternion Lerp(Quaternion a, Quaternion b, float t) {
    if (t == 0.0f) return a;
    if (t == 1.0f) return b;
    return Quaternion::SlerpUnclamped(a, b, t);
  }
  // "Relative" for a rotation: turn further by b.
  static Quaternion Add(Quaternion a, Quaternion b) { return a * b; }
};

// Damped oscillation for punches at eased progress p: `vibrations` full swings that die
// away linearly, exactly 0 at both ends. Elasticity scales the swings past the start
// value: 1 swings as far back as forward, 0 only bounces between start and punch.
inline float PunchWave(float p, int vibrations, float elasticity) {
  if (!(p > 0.0f) || p >= 1.0f) return 0.0f;
  float w = std::sin(2.0f * 3.14159265358979f * static_cast<float>(vibrations) * p);
  if (w < 0.0f) w *= elasticity;
  return w * (1.0f - p);
}

template <class T>
class Tweener final : public TweenCore {
 public:
  static constexpr bool kHasOffsets = !std::is_same_v<T, Quaternion>;

  std::function<T()> getter;
  std::function<void(T)> setter;
  T endValue{};  // as given: the end, the change (relative) or the punch strength
  bool relative = false;
  // Punch: the value swings around its start by endValue and comes back to the start.
  bool punch = false;
  int vibrations = 10;
  float elasticity = 1;

  T from{}, to{};

  bool SetRelative(bool on) override {
    relative = on;
    return true;
  }

  void RewindToStart() override {
    TweenCore::RewindToStart();
    if (started && !killed) Write(from);
  }

 protected:
  void Startup() override {
    if (!Guarded("tween getter", target, [this] { from = getter(); })) {
      Fault();
      return;
    }
    if (punch) {
      to = from;
    } else if (relative) {
      to = TweenMath<T>::Add(from, endValue);
    } else {
      to = endValue;
    }
  }

  void ApplyLoop(std::int64_t loop, double pos) override {
    // The zero-duration case of EaseAt makes an instant tween land on its end value.
    float p = EaseAt(ease, pos, duration, overshoot);
    if (!Forward(loop)) p = EaseAt(ease, duration - pos, duration, overshoot);
    if constexpr (kHasOffsets) {
      if (punch) {
        Write(TweenMath<T>::Add(from, TweenMath<T>::Scale(endValue, PunchWave(p, vibrations, elasticity))));
        return;
      }
      T value = TweenMath<T>::Lerp(from, to, p);
      if (loopType == LoopType::Incremental && loop > 0)
        value = TweenMath<T>::Add(value, TweenMath<T>::Scale(TweenMath<T>::Sub(to, from), static_cast<float>(loop)));
      Write(value);
    } else {
      // Seam: rotations have no incremental loops yet (they replay like restart loops).
      Write(TweenMath<T>::Lerp(from, to, p));
    }
  }

 private:
  void Write(const T& value) {
    if (!Guarded("tween setter", target, [this, &value] { setter(value); })) Fault();
  }
};

}  // namespace ss::detail
