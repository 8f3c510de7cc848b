// Toasts: the background sized from the text's length, the stack above the anchor (each
// toast its own background height per place), the fades, and the list holding exactly
// the toasts whose fade has not completed.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/ui/UiBuild.h"
#include "ui/ToastHandler.h"
#include "ui/ToastManager.h"

namespace ss {
namespace {

// Checks the toasts in two ways: TextUnits and BackgroundSize are called directly on a table of
// texts, and ToastManager runs in a small scene that the fixture builds and steps in fixed frames.
// CreatToast puts a new toast at the front of ToastList; the tests then tick the engine to chosen
// times and compare the list, the heights and the alphas. They hold toasts by Ref, which turns
// false once the toast is destroyed.
constexpr float kFrame = 1.0f / 64;  // binary: times add up exactly

TEST(ToastHandler, TheBackgroundIsSizedFromTheTextsLength) {
  struct Case {
    std::string text;
    int units;
    Vector2 size;
  };
  // The width grows by 50 a unit from 100 and stops at 600, so 4 units give 300 and 10 reach the
  // limit. Ten units still fit the 150 height; above that each full ten adds 50, so 11 give 200,
  // 25 give 250 and 30 give 300.
  const Case cases[] = {
      {"钻石不足", 4, {300, 150}},
      {"", 0, {100, 150}},
      {"一二三四五六七八九十", 10, {600, 150}},
      {"一二三四五六七八九十一", 11, {600, 200}},
      {"abcdefghijklmnopqrst", 20, {600, 250}},
      {"一二三四五六七八九十一二三四五六七八九十一二三四五", 25, {600, 250}},
      {"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十", 30, {600, 300}},
      // A character outside the basic plane is two text units.
      {"\xF0\x9F\x8D\xA6ok", 4, {300, 150}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToastHandler::TextUnits(c.text), c.units) << c.text;
    const Vector2 size = ToastHandler::BackgroundSize(c.units);
    EXPECT_EQ(size.x, c.size.x) << c.text;
    EXPECT_EQ(size.y, c.size.y) << c.text;
  }
}

class ToastsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* canvas = ui::CreateCanvas("canvas")->gameObject();
    RectTransform* holder = ui::CreateRect("templates", canvas);
    // The holder is off before the template is built under it, so the template itself is not
    // active in the scene.
    holder->gameObject()->SetActive(false);
    Image* background = ui::CreateImage("toast", holder->gameObject(), Color::black(), {100, 150});
    Label* text = ui::CreateLabel("text", background->gameObject(), "", 48, Color::white(), {500, 100});
    auto* handler = background->gameObject()->AddComponent<ToastHandler>();
    handler->image = background;
    handler->text = text;
    manager = GameObject::Create("ToastManager")->AddComponent<ToastManager>();
    manager->ToastPrefab = background->gameObject();
    manager->Parent = ui::CreateRect("anchor", canvas, {0, 0}, {0, -400})->gameObject();
  }
  // Ticks whole frames, so the clock may stop up to a frame late: 2.95 stops at 189/64, about
  // 2.953. A time already reached ticks nothing.
  void RunUntil(double t) {
    while (Time::time() + 1e-9 < t) engine.tick(kFrame);
  }
  // The live list's texts, newest first.
  std::vector<std::string> Listed() const {
    std::vector<std::string> texts;
    for (const auto& toast : manager->ToastList) texts.push_back(toast ? toast->text->text() : "(gone)");
    return texts;
  }

  Engine engine;
  ToastManager* manager = nullptr;
};

TEST_F(ToastsTest, ManagerIsTheScenesInstance) {
  EXPECT_EQ(ToastManager::GetInstance(), manager);
}

// Three toasts a second apart, the middle one long enough for a 250-high background.
TEST_F(ToastsTest, ThreeToastsStackUpAndEachGoesThreeSecondsAfterItCame) {
  const std::string a = "钻石不足", b = "一二三四五六七八九十一二三四五六七八九十一二三四五", c = "再来一次";
  struct Check {
    double time;
    std::vector<std::string> listed;   // newest first
    std::map<std::string, float> y;    // local height above the anchor
  };
  // A toast's height is its own background height times its place counted from the newest: at 2.5
  // b is second, 2 * 250 = 500, and a is third, 3 * 150 = 450.
  const Check checks[] = {
      {0.5, {a}, {{a, 150}}},
      {1.5, {b, a}, {{b, 250}, {a, 300}}},
      {2.5, {c, b, a}, {{c, 150}, {b, 500}, {a, 450}}},
      // The first has gone; the others keep their places until the next toast comes.
      {3.25, {c, b}, {{c, 150}, {b, 500}}},
      {4.25, {c}, {{c, 150}}},
      {5.25, {}, {}},
  };
  std::map<std::string, Ref<ToastHandler>> toasts;
  auto create = [&](const std::string& text) {
    manager->CreatToast(text);
    toasts[text] = manager->ToastList.front();
    EXPECT_EQ(manager->Timer, 0.0f);
  };
  const std::pair<double, std::string> creations[] = {{0, a}, {1, b}, {2, c}};
  std::size_t made = 0;
  for (const Check& check : checks) {
    // The index carries over between checks, so each toast is created once, at its own time,
    // before the clock moves on to the check.
    for (; made < std::size(creations) && creations[made].first < check.time; ++made) {
      RunUntil(creations[made].first);
      create(creations[made].second);
    }
    RunUntil(check.time);
    EXPECT_EQ(Listed(), check.listed) << "at " << check.time << " s";
    for (const auto& [text, y] : check.y) {
      ToastHandler* toast = toasts[text].get();
      ASSERT_NE(toast, nullptr) << text << " at " << check.time << " s";
      EXPECT_NEAR(toast->transform().localPosition().y, y, 1e-3) << text << " at " << check.time << " s";
    }
    for (const auto& [text, toast] : toasts) {
      // A text missing from y must have lost the toast itself, not merely its list entry.
      if (!check.y.count(text)) {
        EXPECT_FALSE(toast) << text << " should be gone at " << check.time << " s";
      }
    }
  }
}

TEST_F(ToastsTest, TheWordsOutlastTheBackgroundFaintly) {
  manager->CreatToast("钻石不足");
  Ref<ToastHandler> toast = manager->ToastList.front();
  const Vector2 size = RectOf(toast->gameObject())->sizeDelta;
  EXPECT_EQ(size.x, 300);
  EXPECT_EQ(size.y, 150);
  RunUntil(2.95);
  ASSERT_TRUE(toast);
  EXPECT_LT(toast->image->color.a, 0.01f);
  EXPECT_GT(toast->text->color.a, 0.1f) << "still faintly there";
  EXPECT_LT(toast->text->color.a, 0.3f);
  RunUntil(3.05);
  EXPECT_FALSE(toast);
  EXPECT_TRUE(manager->ToastList.empty());
}

TEST_F(ToastsTest, WithoutATemplateNothingIsShownAndTheSceneSaysWhy) {
  // Clears the template that SetUp assigned; the log capture has to exist before CreatToast so
  // that the error is caught.
  manager->ToastPrefab = nullptr;
  LogCapture log;
  manager->CreatToast("钻石不足");
  EXPECT_TRUE(manager->ToastList.empty());
  EXPECT_TRUE(log.Contains("ToastPrefab", LogLevel::Error));
}

}  // namespace
}  // namespace ss
