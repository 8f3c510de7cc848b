// Buttons and toggles driven by scripted pointer input through the input queue: a click
// fires once, press and release bracket every press, a release elsewhere is no click, a
// control that cannot be used takes the press but does nothing and looks disabled.
#include <gtest/gtest.h>

#include "platform/ui/OpacityGroup.h"
#include "platform/ui/Toggle.h"
#include "ui_fixture.h"

namespace ss::test {
namespace {

class UiButton : public UiTest {
 protected:
  void SetUp() override {
    canvas_ = ui::CreateCanvas("canvas");
    button_ = ui::CreateButton("collect", canvas_->gameObject(), "领取", Color::red(), {400, 160}, {0, -500});
    button_->onPress.AddListener([this] { log_ += "press "; });
    button_->onRelease.AddListener([this] { log_ += "release "; });
    button_->onClick.AddListener([this] { log_ += "click "; });
    Frame();
  }
  static constexpr Vector2 kOn{540, 960 + 500};
  static constexpr Vector2 kOff{540, 300};

  Canvas* canvas_ = nullptr;
  Button* button_ = nullptr;
  std::string log_;
};

TEST_F(UiButton, ScriptedPressesFireTheRightCallbacks) {
  struct Case {
    const char* name;
    std::vector<InputEvent> events;  // pushed one per frame
    std::string log;
  };
  using K = InputEventKind;
  const std::vector<Case> cases = {
      {"press and release on it", {{K::PointerDown, kOn}, {K::PointerUp, kOn}}, "press release click "},
      {"slide off before release", {{K::PointerDown, kOn}, {K::PointerMove, kOff}, {K::PointerUp, kOff}},
       "press release "},
      {"slide off and back", {{K::PointerDown, kOn}, {K::PointerMove, kOff}, {K::PointerUp, kOn}},
       "press release click "},
      {"press elsewhere, release on it", {{K::PointerDown, kOff}, {K::PointerUp, kOn}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.clear();
    for (const InputEvent& e : c.events) {
      input().Push(e);
      Frame();
    }
    EXPECT_EQ(log_, c.log);
    EXPECT_FALSE(button_->isPressed());
  }
}

TEST_F(UiButton, PressAndReleaseInOneFrameClickOnce) {
  input().PushPointerDown(kOn);
  input().PushPointerUp(kOn);
  Frame();
  Frame(3);
  EXPECT_EQ(log_, "press release click ");
  EXPECT_TRUE(Input::pointerOverUI());
}

TEST_F(UiButton, NonInteractableTakesThePressAndLooksDisabled) {
  button_->SetInteractable(false);
  Click(kOn);
  EXPECT_EQ(log_, "");
  EXPECT_TRUE(Input::pointerOverUI());  // the game does not pour through a disabled button
  // Red at 50 % saturation keeps its luminance; opacity drops to 60 %.
  const Batch2D& batch = Draw();
  ASSERT_GE(batch.quadCount(), 2);  // shadow, then the face
  const UiVertex& face = batch.vertices()[4];
  const float grey = 0.299f;
  EXPECT_NEAR(face.color[0], std::lround((grey + (1 - grey) * 0.5f) * 255), 1);
  EXPECT_NEAR(face.color[1], std::lround(grey * 0.5f * 255), 1);
  EXPECT_NEAR(face.color[3], std::lround(0.6f * 255), 1);

  button_->SetInteractable(true);
  Click(kOn);
  EXPECT_EQ(log_, "press release click ");
  EXPECT_EQ(Draw().vertices()[4].color[3], 255);
}

TEST_F(UiButton, GroupThatIsNotInteractableDisablesItsButtons) {
  OpacityGroup* group = canvas_->gameObject()->AddComponent<OpacityGroup>();
  group->interactable = false;
  Click(kOn);
  EXPECT_EQ(log_, "");
  group->interactable = true;
  Click(kOn);
  EXPECT_EQ(log_, "press release click ");
}

TEST_F(UiButton, SquashesWhileHeldAndSpringsBack) {
  Press(kOn);
  Frame(20);
  EXPECT_NEAR(button_->pressScale(), 0.92f, 0.005f);
  // The squash scales the drawn button about its centre.
  Draw();
  const RectTransform* rt = RectOf(button_->gameObject());
  EXPECT_NEAR(rt->canvasBounds().width, 400 * 0.92f, 2);
  Release(kOn);
  float highest = 0;
  for (int i = 0; i < 60; ++i) {
    Frame();
    highest = std::max(highest, button_->pressScale());
  }
  EXPECT_GT(highest, 1.005f) << "springs past its size on the way back";
  EXPECT_NEAR(button_->pressScale(), 1.0f, 0.002f);
}

TEST_F(UiButton, HidingAPressedButtonReleasesIt) {
  Press(kOn);
  button_->gameObject()->SetActive(false);
  Release(kOn);
  button_->gameObject()->SetActive(true);
  Frame();
  EXPECT_FALSE(button_->isPressed());
  EXPECT_EQ(button_->pressScale(), 1.0f);
  EXPECT_EQ(log_.find("click"), std::string::npos);
}

TEST_F(UiButton, ToggleFlipsOnClickAndShowsItsCheckmark) {
  Image* box = ui::CreateImage("haptics", canvas_->gameObject(), Color::white(), {120, 120}, {0, 500});
  Toggle* toggle = box->gameObject()->AddComponent<Toggle>();
  Image* mark = ui::CreateImage("check", box->gameObject(), Color::green(), {80, 80});
  toggle->checkmark = mark->gameObject();
  toggle->SetIsOn(false, false);
  mark->gameObject()->SetActive(false);
  std::vector<bool> changes;
  toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
  const Vector2 at{540, 960 - 500};
  Frame();
  Click(at);
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(mark->gameObject()->activeSelf());
  // The checkmark is on top of the toggle's box, and a press on it still flips the toggle.
  Click(at);
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(mark->gameObject()->activeSelf());
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
  toggle->SetIsOn(true, false);
  EXPECT_EQ(changes.size(), 2u);
}

}  // namespace
}  // namespace ss::test
