// Easing curves against the textbook formulas, written out here independently of the
// table (no shared helpers), at the start, the middle, a quarter and the end.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/tween/Ease.h"

namespace ss {
namespace {

// Compares EaseValue with double-precision reference formulas held in one table, kCases, which two
// of the tests walk curve by curve. The formula test samples fixed positions and then demands
// exact ends, while the range test uses the table just to visit the curves. Separate tests pin
// down hand-worked landmarks, how EaseAt turns elapsed time and duration into progress, and the
// round trip between enumerators and names. A curve added to Ease needs a row here, because the
// table size is checked against kEaseCount at compile time.
constexpr double kPi = 3.14159265358979323846;
// c3 - c1 is 1, which is what brings the back curves to 1 at the end. c2 is the stronger overshoot
// for the in-out form.
constexpr double c1 = 1.70158, c2 = c1 * 1.525, c3 = c1 + 1, c4 = 2 * kPi / 3, c5 = 2 * kPi / 4.5;

double BounceOutRef(double x) {
  const double n1 = 7.5625, d1 = 2.75;
  if (x < 1 / d1) return n1 * x * x;
  if (x < 2 / d1) return n1 * (x - 1.5 / d1) * (x - 1.5 / d1) + 0.75;
  if (x < 2.5 / d1) return n1 * (x - 2.25 / d1) * (x - 2.25 / d1) + 0.9375;
  return n1 * (x - 2.625 / d1) * (x - 2.625 / d1) + 0.984375;
}

struct Case {
  Ease ease;
  std::function<double(double)> reference;
};

const Case kCases[] = {
    {Ease::Linear, [](double x) { return x; }},
    {Ease::InQuad, [](double x) { return x * x; }},
    {Ease::OutQuad, [](double x) { return 1 - (1 - x) * (1 - x); }},
    {Ease::InOutQuad, [](double x) { return x < 0.5 ? 2 * x * x : 1 - std::pow(-2 * x + 2, 2) / 2; }},
    {Ease::InCubic, [](double x) { return x * x * x; }},
    {Ease::OutCubic, [](double x) { return 1 - std::pow(1 - x, 3); }},
    {Ease::InOutCubic, [](double x) { return x < 0.5 ? 4 * x * x * x : 1 - std::pow(-2 * x + 2, 3) / 2; }},
    {Ease::InQuart, [](double x) { return std::pow(x, 4); }},
    {Ease::OutQuart, [](double x) { return 1 - std::pow(1 - x, 4); }},
    {Ease::InOutQuart, [](double x) { return x < 0.5 ? 8 * std::pow(x, 4) : 1 - std::pow(-2 * x + 2, 4) / 2; }},
    {Ease::InQuint, [](double x) { return std::pow(x, 5); }},
    {Ease::OutQuint, [](double x) { return 1 - std::pow(1 - x, 5); }},
    {Ease::InOutQuint, [](double x) { return x < 0.5 ? 16 * std::pow(x, 5) : 1 - std::pow(-2 * x + 2, 5) / 2; }},
    {Ease::InSine, [](double x) { return 1 - std::cos(x * kPi / 2); }},
    {Ease::OutSine, [](double x) { return std::sin(x * kPi / 2); }},
    {Ease::InOutSine, [](double x) { return -(std::cos(kPi * x) - 1) / 2; }},
    {Ease::InExpo, [](double x) { return x == 0 ? 0 : std::pow(2, 10 * x - 10); }},
    {Ease::OutExpo, [](double x) { return x == 1 ? 1 : 1 - std::pow(2, -10 * x); }},
    {Ease::InOutExpo,
     [](double x) {
       // Without this the ends would miss by more than the test's tolerance: at x = 0 the formula
       // gives 2^-10 / 2, about 0.0005.
       if (x == 0 || x == 1) return x;
       return x < 0.5 ? std::pow(2, 20 * x - 10) / 2 : (2 - std::pow(2, -20 * x + 10)) / 2;
     }},
    {Ease::InCirc, [](double x) { return 1 - std::sqrt(1 - x * x); }},
    {Ease::OutCirc, [](double x) { return std::sqrt(1 - (x - 1) * (x - 1)); }},
    {Ease::InOutCirc,
     [](double x) {
       return x < 0.5 ? (1 - std::sqrt(1 - 4 * x * x)) / 2 : (std::sqrt(1 - std::pow(-2 * x + 2, 2)) + 1) / 2;
     }},
    {Ease::InBack, [](double x) { return c3 * x * x * x - c1 * x * x; }},
    {Ease::OutBack, [](double x) { return 1 + c3 * std::pow(x - 1, 3) + c1 * std::pow(x - 1, 2); }},
    {Ease::InOutBack,
     [](double x) {
       return x < 0.5 ? (std::pow(2 * x, 2) * ((c2 + 1) * 2 * x - c2)) / 2
                      : (std::pow(2 * x - 2, 2) * ((c2 + 1) * (x * 2 - 2) + c2) + 2) / 2;
     }},
    {Ease::InElastic,
     [](double x) {
       if (x == 0 || x == 1) return x;
       return -std::pow(2, 10 * x - 10) * std::sin((x * 10 - 10.75) * c4);
     }},
    {Ease::OutElastic,
     [](double x) {
       // At 0 the formula gives 0 up to rounding, but at 1 the remaining swing is 2^-10 * sin(1110
       // degrees), which would leave about 1.0005.
       if (x == 0 || x == 1) return x;
       return std::pow(2, -10 * x) * std::sin((x * 10 - 0.75) * c4) + 1;
     }},
    {Ease::InOutElastic,
     [](double x) {
       if (x == 0 || x == 1) return x;
       return x < 0.5 ? -(std::pow(2, 20 * x - 10) * std::sin((20 * x - 11.125) * c5)) / 2
                      : (std::pow(2, -20 * x + 10) * std::sin((20 * x - 11.125) * c5)) / 2 + 1;
     }},
    {Ease::InBounce, [](double x) { return 1 - BounceOutRef(1 - x); }},
    {Ease::OutBounce, [](double x) { return BounceOutRef(x); }},
    {Ease::InOutBounce,
     [](double x) { return x < 0.5 ? (1 - BounceOutRef(1 - 2 * x)) / 2 : (1 + BounceOutRef(2 * x - 1)) / 2; }},
};

TEST(TweenEase, EveryCurveMatchesItsFormula) {
  static_assert(std::size(kCases) == kEaseCount, "one reference per curve");
  for (const Case& c : kCases) {
    SCOPED_TRACE(EaseName(c.ease));
    // 0.5 takes the second branch of the in-out formulas, and the samples reach all four bounce
    // arcs: 0.1 and 0.25, 0.5 and 0.6, 0.75 and 0.9, then 1.0.
    for (double x : {0.0, 0.1, 0.25, 0.5, 0.6, 0.75, 0.9, 1.0}) {
      SCOPED_TRACE(x);
      EXPECT_NEAR(EaseValue(c.ease, static_cast<float>(x)), c.reference(x), 2e-5);
    }
    // Ends are exact, whatever rounding the curve has inside.
    EXPECT_EQ(EaseValue(c.ease, 0.0f), 0.0f);
    EXPECT_EQ(EaseValue(c.ease, 1.0f), 1.0f);
  }
}

TEST(TweenEase, KnownLandmarks) {
  EXPECT_FLOAT_EQ(EaseValue(Ease::OutQuad, 0.5f), 0.75f);
  EXPECT_FLOAT_EQ(EaseValue(Ease::InQuad, 0.5f), 0.25f);
  EXPECT_FLOAT_EQ(EaseValue(Ease::InOutCubic, 0.5f), 0.5f);
  // Out-back passes the end (about 10 % with the default overshoot) before settling.
  float peak = 0;
  // The maximum lies near x = 0.58, where the value is about 1.1; steps of 0.01 are fine enough to
  // find it.
  for (int i = 0; i <= 100; ++i) peak = std::fmax(peak, EaseValue(Ease::OutBack, i / 100.0f));
  EXPECT_GT(peak, 1.09f);
  EXPECT_LT(peak, 1.11f);
  // In-back first pulls back below zero.
  EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);
  // A larger overshoot swings further.
  EXPECT_GT(EaseValue(Ease::OutBack, 0.6f, 3.0f), EaseValue(Ease::OutBack, 0.6f));
  // Bounce touches down exactly at 1 between bounces.
  EXPECT_NEAR(EaseValue(Ease::OutBounce, 1.0f / 2.75f), 1.0f, 1e-6);
}

TEST(TweenEase, OutsideTheRangeIsPinned) {
  for (const Case& c : kCases) {
    EXPECT_EQ(EaseValue(c.ease, -0.5f), 0.0f) << EaseName(c.ease);
    EXPECT_EQ(EaseValue(c.ease, 1.5f), 1.0f) << EaseName(c.ease);
    // NaN fails both x < 0 and x > 1, so a plain pair of range checks would let it through; the
    // expected answer is the start value.
    EXPECT_EQ(EaseValue(c.ease, std::nanf("")), 0.0f) << EaseName(c.ease);
  }
}

TEST(TweenEase, ZeroDurationIsAlreadyOver) {
  EXPECT_EQ(EaseAt(Ease::OutQuad, 0.0, 0.0), 1.0f);
  EXPECT_EQ(EaseAt(Ease::InBack, 0.0, -1.0), 1.0f);
  // Elapsed time comes before duration: 1 of 2 seconds is progress 0.5, where out-quad gives 0.75.
  EXPECT_FLOAT_EQ(EaseAt(Ease::OutQuad, 1.0, 2.0), 0.75f);
  EXPECT_EQ(EaseAt(Ease::Linear, 3.0, 2.0), 1.0f);
}

TEST(TweenEase, NamesRoundTrip) {
  for (int i = 0; i < kEaseCount; ++i) {
    auto e = static_cast<Ease>(i);
    auto back = EaseFromName(EaseName(e));
    // ASSERT ends the test here, so the next line does not dereference an empty optional.
    ASSERT_TRUE(back.has_value()) << EaseName(e);
    EXPECT_EQ(*back, e);
  }
  EXPECT_EQ(EaseFromName("OUTBACK"), Ease::OutBack);
  EXPECT_FALSE(EaseFromName("outWobble").has_value());
}

}  // namespace
}  // namespace ss
