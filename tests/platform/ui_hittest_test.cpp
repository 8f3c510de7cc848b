// Hit testing goes top-down in drawing order: canvases by sorting order, later siblings
// over earlier ones, and it skips what is inactive, disabled, not a ray target, clipped
// away, or under an opacity group that lets presses through.
#include <gtest/gtest.h>

#include "platform/ui/OpacityGroup.h"
#include "platform/ui/RectMask.h"
#include "ui_fixture.h"

namespace ss::test {
namespace {

class UiHitTest : public UiTest {
 protected:
  void SetUp() override {
    back_ = ui::CreateCanvas("back", 0);
    front_ = ui::CreateCanvas("front", 5);
    // The back canvas is covered by a full-screen picture; the front one has a panel over
    // the upper half of the screen with a button in its middle.
    backdrop_ = ui::CreateImage("backdrop", back_->gameObject(), Color::white(), {1080, 1920});
    panel_ = ui::CreateImage("panel", front_->gameObject(), Color::white(), {1080, 960}, {0, 480});
    button_ = ui::CreateImage("button", panel_->gameObject(), Color::white(), {300, 200});
    Frame();
  }
  Graphic* At(Vector2 reference) {
    ui().Refresh(engine_.screenWidth, engine_.screenHeight);
    return ui().Raycast(ui().ReferenceToSurface(reference));
  }
  static constexpr Vector2 kUpper{540, 480};      // on the button (panel centre)
  static constexpr Vector2 kUpperSide{100, 300};  // on the panel, off the button
  static constexpr Vector2 kLower{540, 1500};     // only the backdrop

  Canvas *back_ = nullptr, *front_ = nullptr;
  Image *backdrop_ = nullptr, *panel_ = nullptr, *button_ = nullptr;
};

TEST_F(UiHitTest, TopMostInDrawingOrderWins) {
  EXPECT_EQ(At(kUpper), button_);
  EXPECT_EQ(At(kUpperSide), panel_);
  EXPECT_EQ(At(kLower), backdrop_);
  // Sorting order decides between canvases, whatever order they were made in.
  back_->sortingOrder = 10;
  EXPECT_EQ(At(kUpper), backdrop_);
  // Equal orders: the canvas enabled later draws (and is hit) on top.
  back_->sortingOrder = 5;
  EXPECT_EQ(At(kUpper), button_);
}

TEST_F(UiHitTest, NestedCanvasWithItsOwnOrderDrawsAsItsOwnLayer) {
  // A nested canvas that overrides sorting lifts its subtree above the other canvas
  // (the counters above an open panel), everything else of its parent stays below.
  auto* nested = ui::CreateRect("counter", back_->gameObject(), {200, 200}, {0, 480});
  Image* counter = nested->gameObject()->AddComponent<Image>();
  Canvas* c = nested->gameObject()->AddComponent<Canvas>();
  c->overrideSorting = true;
  c->sortingOrder = 20;
  EXPECT_EQ(At(kUpper), counter);
  EXPECT_EQ(At(kUpperSide), panel_);
  c->sortingOrder = 1;
  EXPECT_EQ(At(kUpper), button_);
}

TEST_F(UiHitTest, SkipsWhatCannotTakeAPress) {
  struct Case {
    const char* name;
    std::function<void()> change, undo;
    Graphic* expectAtUpper;
  };
  OpacityGroup* group = front_->gameObject()->AddComponent<OpacityGroup>();
  const std::vector<Case> cases = {
      {"inactive button", [&] { button_->gameObject()->SetActive(false); },
       [&] { button_->gameObject()->SetActive(true); }, panel_},
      {"inactive panel takes its child along", [&] { panel_->gameObject()->SetActive(false); },
       [&] { panel_->gameObject()->SetActive(true); }, backdrop_},
      {"disabled graphic", [&] { button_->SetEnabled(false); }, [&] { button_->SetEnabled(true); }, panel_},
      {"not a ray target", [&] { button_->raycastTarget = false; }, [&] { button_->raycastTarget = true; }, panel_},
      {"group lets presses through", [&] { group->blocksRaycasts = false; }, [&] { group->blocksRaycasts = true; },
       backdrop_},
      // An invisible group still blocks: a faded-out panel that is meant to stop presses does.
      {"transparent group still blocks", [&] { group->alpha = 0; }, [&] { group->alpha = 1; }, button_},
      {"front canvas disabled", [&] { front_->SetEnabled(false); }, [&] { front_->SetEnabled(true); }, backdrop_},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    EXPECT_EQ(At(kUpper), c.expectAtUpper);
    c.undo();
    EXPECT_EQ(At(kUpper), button_);
  }
}

TEST_F(UiHitTest, RoundButtonsAndMasksShapeTheTarget) {
  button_->shape = ImageShape::Circle;
  RectOf(button_->gameObject())->sizeDelta = {200, 200};
  // Inside the square but outside the circle: the panel under it.
  EXPECT_EQ(At({540 + 90, 480 - 90}), panel_);
  EXPECT_EQ(At({540 + 60, 480 - 60}), button_);
  // A child hanging out of a masked panel cannot be pressed where it is clipped away.
  Image* overhang = ui::CreateImage("overhang", panel_->gameObject(), Color::white(), {200, 200}, {0, -560});
  EXPECT_EQ(At({540, 1000}), overhang);
  panel_->gameObject()->AddComponent<RectMask>();
  EXPECT_EQ(At({540, 1000}), backdrop_);
  EXPECT_EQ(At({540, 940}), overhang);
}

TEST_F(UiHitTest, APressOnUiIsNotTheGamesPress) {
  Press(kLower);
  EXPECT_TRUE(Input::pointerOverUI());
  EXPECT_FALSE(Input::GetPointerDown());
  Release(kLower);
  back_->gameObject()->SetActive(false);
  front_->gameObject()->SetActive(false);
  Press(kLower);
  EXPECT_FALSE(Input::pointerOverUI());
  EXPECT_TRUE(Input::GetPointerDown());
  Release(kLower);
}

TEST_F(UiHitTest, ASheetTakenAwayByAClickStopsTakingPressesInTheSameFrame) {
  // A click can hide or remove UI; the next press of the same frame (both queued before
  // the frame, as a fast double tap arrives) must see the tree as it is now.
  struct Case {
    const char* name;
    std::function<void(Image* sheet)> takeAway;
  };
  const std::vector<Case> cases = {
      {"destroyed at once", [](Image* sheet) { DestroyImmediate(sheet->gameObject()); }},
      {"deactivated", [](Image* sheet) { sheet->gameObject()->SetActive(false); }},
      {"graphic disabled", [](Image* sheet) { sheet->SetEnabled(false); }},
  };
  int backdropClicks = 0;
  backdrop_->gameObject()->AddComponent<Button>()->onClick.AddListener([&] { ++backdropClicks; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A sheet over the lower half of the screen, above the backdrop.
    ss::Ref<Image> sheet = ui::CreateImage("sheet", front_->gameObject(), Color::white(), {1080, 960}, {0, -480});
    ss::Ref<GameObject> sheetObject = sheet->gameObject();
    Button* close = button_->gameObject()->AddComponent<Button>();
    close->onClick.AddListener([&c, sheet] {
      if (Image* s = sheet.get()) c.takeAway(s);
    });
    Frame();
    backdropClicks = 0;
    input().PushPointerDown(kUpper);
    input().PushPointerUp(kUpper);
    input().PushPointerDown(kLower);
    input().PushPointerUp(kLower);
    Frame();
    EXPECT_EQ(backdropClicks, 1) << "the second press still landed on the sheet";
    if (GameObject* o = sheetObject.get()) DestroyImmediate(o);
    DestroyImmediate(close);
    Frame();
  }
}

}  // namespace
}  // namespace ss::test
