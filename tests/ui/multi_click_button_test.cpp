// The multi-tap button fires once on the tenth quick tap and starts again after a pause
// longer than its reset time.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/UiBuild.h"
#include "ui/MultiClickButton.h"

namespace ss {
namespace {

// Feeds MultiClickButton hand-written tap times through Tap, so no engine frame has to pass, and
// checks how often onClick fires and, with the default settings, what tapCount keeps. Each case
// builds a fresh Engine and button, so no count carries over. The second test sets its own
// RequiredTapCount and ResetTime before the first tap.
TEST(MultiClickButton, FiresOnTheRequiredTapOfAQuickRun) {
  struct Case {
    const char* name;
    std::vector<double> taps;  // unscaled times
    int clicks;
    int left;  // taps counted afterwards
  };
  auto run = [](int n, double from, double step) {
    std::vector<double> t;
    for (int i = 0; i < n; ++i) t.push_back(from + i * step);
    return t;
  };
  // Placing run(5, 5, 0.2), which ends at 5.8, before a run from 6.9 leaves a pause of 1.1, while
  // gaps of exactly 1.0 still count as one run.
  auto join = [](std::vector<double> a, const std::vector<double>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Case cases[] = {
      {"nine quick taps", run(9, 5, 0.3), 0, 9},
      {"ten quick taps", run(10, 5, 0.3), 1, 0},
      {"taps exactly a second apart", run(10, 5, 1.0), 1, 0},
      {"a pause over the reset time after five", join(run(5, 5, 0.2), run(5, 6.9, 0.2)), 0, 5},
      {"the run after a pause counts from one", join(run(5, 5, 0.2), run(10, 6.9, 0.2)), 1, 0},
      {"twenty quick taps", run(20, 5, 0.1), 2, 0},
      {"eleven quick taps", run(11, 5, 0.1), 1, 1},
  };
  for (const Case& c : cases) {
    Engine engine;
    auto* button = ui::CreateRect("debug", ui::CreateCanvas("c")->gameObject())->gameObject()->AddComponent<MultiClickButton>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    for (double t : c.taps) button->Tap(t);
    EXPECT_EQ(clicks, c.clicks) << c.name;
    EXPECT_EQ(button->tapCount(), c.left) << c.name;
  }
}

TEST(MultiClickButton, SceneSetCountAndResetTime) {
  Engine engine;
  auto* button = ui::CreateRect("debug", ui::CreateCanvas("c")->gameObject())->gameObject()->AddComponent<MultiClickButton>();
  button->RequiredTapCount = 3;
  button->ResetTime = 0.25f;
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  // The tap at 0.5 counts as one, 0.7 as two and 0.9 as three, so the single click comes on the
  // last tap.
  for (double t : {0.0, 0.2, 0.5, 0.7, 0.9}) button->Tap(t);  // 0.3 pause restarts at 0.5
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace ss
