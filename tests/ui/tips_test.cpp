// The tip: shown for its time in game time, then hidden; a new text replaces the one
// showing and gets its own full time; a standing game holds it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/UiBuild.h"
#include "ui/TipsShow.h"

namespace ss {
namespace {

constexpr float kFrame = 1.0f / 64;

// At `time` of real (unscaled) seconds: an optional Show or time-scale change, then what
// the tip is expected to be.
struct Step {
  double time;
  std::string show;  // "" = none
  float showFor = 0;
  float timeScale = -1;  // < 0: unchanged
  bool shown;
  std::string text;  // while shown
};

struct Case {
  const char* name;
  std::vector<Step> steps;
};

const Case kCases[] = {
    {"one tip for its time",
     {{0, "钻石不足", 2, -1, true, "钻石不足"}, {1.95, "", 0, -1, true, "钻石不足"}, {2.05, "", 0, -1, false, ""}}},
    {"a second tip replaces the first and gets its full time",
     {{0, "first", 2, -1, true, "first"},
      {1, "second", 2, -1, true, "second"},
      {2.5, "", 0, -1, true, "second"},
      {2.95, "", 0, -1, true, "second"},
      {3.05, "", 0, -1, false, ""}}},
    {"the same text again restarts the wait",
     {{0, "again", 1, -1, true, "again"}, {0.75, "again", 1, -1, true, "again"}, {1.5, "", 0, -1, true, "again"},
      {1.8, "", 0, -1, false, ""}}},
    {"a standing game holds the tip",
     {{0, "paused", 2, 0, true, "paused"},
      {10, "", 0, -1, true, "paused"},
      {10, "", 0, 1, true, "paused"},
      {11.95, "", 0, -1, true, "paused"},
      {12.05, "", 0, -1, false, ""}}},
    {"shown again after it has hidden",
     {{0, "one", 0.5, -1, true, "one"}, {1, "", 0, -1, false, ""}, {1, "two", 0.5, -1, true, "two"},
      {1.55, "", 0, -1, false, ""}}},
};

TEST(TipsShow, ShowsEachTextForItsTimeInGameTime) {
  for (const Case& c : kCases) {
    Engine engine;
    GameObject* canvas = ui::CreateCanvas("canvas")->gameObject();
    RectTransform* widget = ui::CreateRect("tipsShow", canvas, {660, 110});
    auto* tip = widget->gameObject()->AddComponent<TipsShow>();
    tip->tips = ui::CreateLabel("text", widget->gameObject(), "", 40, Color::white(), {620, 110});
    widget->gameObject()->SetActive(false);
    for (const Step& step : c.steps) {
      while (Time::unscaledTime() + 1e-9 < step.time) engine.tick(kFrame);
      if (step.timeScale >= 0) engine.timeScale = step.timeScale;
      if (!step.show.empty()) tip->Show(step.show, step.showFor);
      EXPECT_EQ(widget->gameObject()->activeSelf(), step.shown) << c.name << ", at " << step.time << " s";
      if (step.shown) {
        EXPECT_EQ(tip->tips->text(), step.text) << c.name << ", at " << step.time << " s";
      }
    }
  }
}

}  // namespace
}  // namespace ss
