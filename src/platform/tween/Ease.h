#pragma once
// Easing curves: progress in [0, 1] to eased progress, 0 at the start and 1 at the end
// (back and elastic overshoot in between). The curves are the usual polynomial, sine,
// exponential, circular, back, elastic and bounce families, each as in / out / in-out.
#include <optional>
#include <string_view>

namespace ss {

enum class Ease : unsigned char {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;
// How far back curves swing past their ends (about 10 % for the default).
inline constexpr float kDefaultOvershoot = 1.70158f;

// Eased progress at t. Outside (0, 1) the curve is pinned to exactly 0 or 1, so a tween
// always starts on its start value and ends on its end value whatever the curve.
// `overshoot` only shapes the back curves.
float EaseValue(Ease ease, float t, float overshoot = kDefaultOvershoot);

// Eased progress after `elapsed` of `duration` seconds. A duration of zero (or less) is
// already over: the answer is 1, never a division by zero.
float EaseAt(Ease ease, double elapsed, double duration, float overshoot = kDefaultOvershoot);

// Names as designer data spells them: "linear", "outQuad", "inOutBack", ... (case-insensitive).
std::optional<Ease> EaseFromName(std::string_view name);
const char* EaseName(Ease ease);

}  // namespace ss
