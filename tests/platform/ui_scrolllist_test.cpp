// The scrolling list: rows and grids laid out from the top, only the items in view with a
// (recycled) view, a glide that slows by the deceleration rate, ends that give and spring
// back without swinging past, presses clipped to the list, drags that go up and down to
// the list and sideways to a pager around it, the wheel, and no allocation per frame.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/input/InputReplay.h"
#include "platform/ui/PageView.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollList.h"
#include "support/AllocationCount.h"
#include "ui_fixture.h"

namespace ss::test {
namespace {

// The list is 900 × 1000 in the middle of the screen: its top edge is at reference y 460
// (canvas y 1460), its bottom at 1460 (canvas 460).
constexpr float kListTopCanvas = 1460;
constexpr float kListTopRef = 460;

class UiScrollList : public UiTest {
 protected:
  void SetUp() override { canvas_ = ui::CreateCanvas("canvas"); }

  // A list under `parent` (the canvas when null) of `count` items whose views are a
  // card (a button) with the item's number on it.
  ScrollList* MakeList(int columns, int count, Vector2 cell, Vector2 spacing, GameObject* parent = nullptr) {
    RectTransform* rect = ui::CreateRect("list", parent ? parent : canvas_->gameObject(), {900, 1000});
    rect->gameObject()->AddComponent<Image>()->color = Color(1, 1, 1, 0.1f);  // takes presses between cards
    rect->gameObject()->AddComponent<RectMask>();
    ScrollList* list = rect->gameObject()->AddComponent<ScrollList>();
    list->content = ui::CreateRect("content", rect->gameObject())->gameObject();
    Button* card = ui::CreateButton("card", canvas_->gameObject(), "", Color::white(), cell);
    card->gameObject()->SetActive(false);
    // The copy's own root: references inside a copied tree point into the copy.
    ss::Ref<GameObject> self = card->gameObject();
    ss::Ref<ScrollList> owner = list;
    card->onClick.AddListener([this, self, owner] { clicks_.push_back(owner->IndexOf(self.get())); });
    list->itemTemplate = card->gameObject();
    list->columns = columns;
    list->cellSize = cell;
    list->spacing = spacing;
    list->bindItem = [this](int index, GameObject& view) {
      ++binds_;
      view.GetComponentInChildren<Label>(true)->SetText(std::to_string(index));
    };
    list->SetItemCount(count);
    Settle();
    return list;
  }
  // Lays out, then lets the list place its views for that layout.
  void Settle() {
    Draw();
    Frame();
    Draw();
  }
  static std::string TextOf(GameObject* view) { return view->GetComponentInChildren<Label>(true)->text(); }
  static Vector2 CentreOf(GameObject* view) { return RectOf(view)->canvasBounds().center(); }

  // A drag from `from` by `by` (reference pixels) in `steps` frames, released the frame
  // after the last move (a flick) or after the finger rested (`hold`).
  void Drag(Vector2 from, Vector2 by, int steps, bool hold) {
    Press(from);
    for (int i = 1; i <= steps; ++i) MoveTo(from + by * (static_cast<float>(i) / static_cast<float>(steps)));
    if (hold) Frame(10);
    input().PushPointerUp(from + by);
  }

  Canvas* canvas_ = nullptr;
  std::vector<int> clicks_;
  int binds_ = 0;
};

TEST_F(UiScrollList, LaysOutRowsAndGridsWithViewsOnlyForTheItemsInView) {
  struct Case {
    const char* name;
    int columns, count;
    Vector2 cell, spacing;
    float scroll;
    // Worked by hand: padding 24 above and below, rows at a pitch of cell + spacing.
    float contentHeight;
    std::size_t views;  // rows a 1000-high view can touch, plus one, times the columns
    int first, end;     // the rows touching the view from the top one on, one per view's row
    int probe;
    Vector2 probeCentre;  // canvas units
  };
  const std::vector<Case> cases = {
      {"a list at the top", 1, 10, {800, 200}, {24, 24}, 0, 2264, 6, 0, 6, 2, {540, kListTopCanvas - 572}},
      {"a list at its bottom end", 1, 10, {800, 200}, {24, 24}, 1264, 2264, 6, 4, 10, 9, {540, kListTopCanvas - 876}},
      {"the middle of 999",
       1,
       999,
       {800, 200},
       {24, 24},
       112000,
       223800,
       6,
       499,
       505,
       500,
       {540, kListTopCanvas - 124}},
      {"a grid shorter than its view", 3, 7, {240, 240}, {30, 30}, 0, 828, 15, 0, 7, 5, {810, kListTopCanvas - 414}},
      {"a grid scrolled", 3, 100, {240, 240}, {30, 30}, 2700, 9198, 15, 27, 42, 31, {540, kListTopCanvas - 144}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScrollList* list = MakeList(c.columns, c.count, c.cell, c.spacing);
    list->SetScrollPosition(c.scroll);
    Settle();
    EXPECT_FLOAT_EQ(list->contentHeight(), c.contentHeight);
    EXPECT_EQ(list->viewCount(), c.views);
    EXPECT_EQ(list->firstShown(), c.first);
    EXPECT_EQ(list->endShown(), c.end);
    std::set<GameObject*> distinct;
    for (int i = c.first; i < c.end; ++i) {
      GameObject* view = list->ViewOf(i);
      ASSERT_NE(view, nullptr) << i;
      EXPECT_TRUE(view->activeInHierarchy());
      EXPECT_EQ(TextOf(view), std::to_string(i));
      EXPECT_EQ(list->IndexOf(view), i);
      distinct.insert(view);
    }
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(c.end - c.first));
    int active = 0;
    for (Transform* t : list->content->transform().children()) active += t->gameObject().activeSelf() ? 1 : 0;
    EXPECT_EQ(active, c.end - c.first) << "views out of use are inactive";
    const Vector2 at = CentreOf(list->ViewOf(c.probe));
    EXPECT_NEAR(at.x, c.probeCentre.x, 0.01f);
    EXPECT_NEAR(at.y, c.probeCentre.y, 0.01f);
    Destroy(list->gameObject());
    Frame();
  }
}

TEST_F(UiScrollList, ScrollingRebindsOnlyTheViewsThatChangeItem) {
  ScrollList* list = MakeList(1, 999, {800, 200}, {24, 24});
  const int before = binds_;
  std::vector<GameObject*> views;
  for (int i = 1; i < 6; ++i) views.push_back(list->ViewOf(i));
  // Past the first row: it leaves at the top, one comes in at the bottom; the rest keep
  // their views.
  list->SetScrollPosition(248);
  Settle();
  EXPECT_EQ(binds_ - before, 1);
  EXPECT_EQ(list->firstShown(), 1);
  for (int i = 1; i < 6; ++i) EXPECT_EQ(list->ViewOf(i), views[static_cast<std::size_t>(i - 1)]);
  // Shrinking the list below what is in view takes the views past the end away.
  list->SetItemCount(3);
  Settle();
  EXPECT_EQ(list->scrollPosition(), 0) << "no rows left to scroll";
  EXPECT_EQ(list->endShown(), 3);
  EXPECT_EQ(list->ViewOf(3), nullptr);
}

TEST_F(UiScrollList, AGlideSlowsByTheDecelerationRate) {
  ScrollList* list = MakeList(1, 999, {800, 200}, {24, 24});
  list->SetScrollPosition(50000);
  Settle();
  // Up at 30 reference pixels a frame (1,800 canvas units a second), let go at speed.
  Drag({540, 1300}, {0, -600}, 20, false);
  Frame();  // the release, and the first frame of the glide
  const float v0 = 1800;
  const float dt = kDt;
  EXPECT_NEAR(list->velocity(), v0 * std::pow(list->decelerationRate, dt), v0 * 0.005f);
  // Frames after the release -> share of the speed left: the rate per second, compounded.
  struct Row {
    int frame;
    float share;
  };
  const std::vector<Row> table = {{30, 0.3674f}, {60, 0.135f}, {120, 0.018225f}};
  float last = list->scrollPosition();
  int frame = 1;
  for (const Row& row : table) {
    for (; frame < row.frame; ++frame) {
      Frame();
      EXPECT_GT(list->scrollPosition(), last) << "a glide goes on the way it was flung";
      last = list->scrollPosition();
    }
    EXPECT_NEAR(list->velocity() / v0, row.share, 0.002f) << "frame " << row.frame;
  }
  const float startOfGlide = 50000 + 600;
  Frame(600);
  EXPECT_FALSE(list->isMoving());
  // All told it travels v0 / ln(1 / rate) (the integral of the decaying speed), give or
  // take the first frame's step.
  EXPECT_NEAR(list->scrollPosition() - startOfGlide, v0 / std::log(1 / list->decelerationRate), v0 * dt);
}

TEST_F(UiScrollList, EndsGiveUnderTheFingerAndSpringBackWithoutSwingingPast) {
  struct Case {
    const char* name;
    float startScroll;  // < 0: from the bottom end, so much above it
    Vector2 by;         // reference pixels
    int steps;
    bool hold;
    bool restsAtBottom;
  };
  const std::vector<Case> cases = {
      {"pulled down past the top", 0, {0, 300}, 15, true, false},
      {"pulled up past the bottom", -0.0f, {0, -300}, 15, true, true},
      {"flung out past the bottom", -100, {0, -600}, 10, false, true},
      {"a glide into the top", 300, {0, 400}, 8, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScrollList* list = MakeList(1, 30, {800, 200}, {24, 24});
    const float bottom = list->maxScroll();
    const bool fromBottom = std::signbit(c.startScroll) || c.restsAtBottom;
    list->SetScrollPosition(fromBottom ? bottom + c.startScroll : c.startScroll);
    Settle();
    Drag({540, 960}, c.by, c.steps, c.hold);
    if (c.hold) {
      // The finger went 300 past the end; the content gives about half of that.
      const float past = c.restsAtBottom ? list->scrollPosition() - bottom : -list->scrollPosition();
      EXPECT_GT(past, 300 * 0.3f);
      EXPECT_LT(past, 300 * 0.6f);
    }
    const float end = c.restsAtBottom ? bottom : 0;
    // Distance past the end (positive outside) each frame from the release on.
    auto outside = [&] { return c.restsAtBottom ? list->scrollPosition() - end : end - list->scrollPosition(); };
    std::vector<float> past;
    for (int f = 0; f < 90; ++f) {
      Frame();
      past.push_back(outside());
    }
    const auto peak = std::max_element(past.begin(), past.end());
    EXPECT_GT(*peak, 1.0f) << "it went past the end";
    EXPECT_LT(*peak, 1000.0f) << "never a viewport's height past it";
    for (auto it = peak; it + 1 != past.end(); ++it) {
      EXPECT_LE(*(it + 1), *it) << "on its way back it only closes in";
      EXPECT_GE(*(it + 1), 0.0f) << "and never swings past the end";
    }
    EXPECT_LT(past[static_cast<std::size_t>(peak - past.begin()) + 30], 1.0f) << "back within half a second";
    EXPECT_EQ(list->scrollPosition(), end);
    EXPECT_FALSE(list->isMoving());
    Destroy(list->gameObject());
    Frame();
  }
}

TEST_F(UiScrollList, PressesOutsideTheListDoNotReachItsItems) {
  ScrollList* list = MakeList(1, 30, {800, 200}, {24, 24});
  // Item 4 spans 920 … 1120 of the content: across the list's bottom edge at 1000.
  ASSERT_NE(list->ViewOf(4), nullptr);
  const float itemTop = kListTopRef + 920;
  Click({540, itemTop + 40});   // inside the list
  Click({540, itemTop + 160});  // on the card, below the list
  EXPECT_EQ(clicks_, std::vector<int>{4});
  // Scrolled up by a row it lies wholly inside, and the same point reaches it.
  list->SetScrollPosition(224);
  Settle();
  Click({540, itemTop - 224 + 160});
  EXPECT_EQ(clicks_, (std::vector<int>{4, 4}));
}

TEST_F(UiScrollList, DragsGoToTheViewThatScrollsTheWayThePointerWent) {
  // A horizontal pager of three pages; the first holds the list.
  RectTransform* view = ui::CreateRect("pager", canvas_->gameObject(), {1080, 1400});
  view->gameObject()->AddComponent<Image>();
  PageView* pages = view->gameObject()->AddComponent<PageView>();
  RectTransform* strip = ui::CreateRect("pages", view->gameObject());
  pages->content = strip->gameObject();
  std::vector<GameObject*> page;
  for (int i = 0; i < 3; ++i) page.push_back(ui::CreateRect("page", strip->gameObject())->gameObject());
  ScrollList* list = MakeList(1, 999, {800, 200}, {24, 24}, page[0]);
  list->SetScrollPosition(2000);
  Settle();

  struct Case {
    const char* name;
    Vector2 from, by;
    int page;
    float scrolled;  // how far the list moved, canvas units
  };
  const std::vector<Case> cases = {
      {"up on the list scrolls it", {540, 1200}, {0, -400}, 0, 400},
      {"down on the list scrolls it back", {540, 700}, {0, 400}, 0, -400},
      {"sideways on the list turns the page", {900, 960}, {-700, 0}, 1, 0},
      {"mostly up, a little sideways: the list", {540, 1200}, {-100, -400}, 0, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pages->SetPage(0);
    list->SetScrollPosition(2000);
    Settle();
    Drag(c.from, c.by, 20, true);
    Frame(40);
    EXPECT_EQ(pages->currentPage(), c.page);
    EXPECT_NEAR(list->scrollPosition() - 2000, c.scrolled, 0.5f);
  }
  EXPECT_TRUE(clicks_.empty()) << "a drag that started on a card never clicks it";
}

TEST_F(UiScrollList, TheWheelScrollsTheListUnderThePointer) {
  ScrollList* list = MakeList(1, 30, {800, 200}, {24, 24});
  const float step = list->scrollStep;
  struct Case {
    const char* name;
    Vector2 at;
    float notches;
    float expect;  // scroll after it settles, from 0
  };
  const std::vector<Case> cases = {
      {"two notches down", {540, 960}, 2, 2 * step},
      {"towards the top stops there", {540, 960}, -3, 0},
      {"past the bottom stops there", {540, 960}, 1000, list->maxScroll()},
      {"off the list: nothing", {540, 200}, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list->SetScrollPosition(0);
    input().PushPointerScroll(c.at, {0, c.notches});
    Frame(60);
    EXPECT_NEAR(list->scrollPosition(), c.expect, 0.01f);
    EXPECT_FALSE(list->isMoving());
  }
  // Notches two frames apart add up (the second heads on from where the first was
  // going), here from a replayed script.
  list->SetScrollPosition(0);
  const std::int64_t next = engine_.frameCount() + 1;
  const std::string script = R"({"events":[{"frame":)" + std::to_string(next) +
                             R"(,"type":"scroll","x":540,"y":960,"dy":1},{"frame":)" + std::to_string(next + 2) +
                             R"(,"type":"scroll","x":540,"y":960,"dy":1.5}]})";
  std::string error;
  auto replay = InputReplay::Parse(script, &error);
  ASSERT_TRUE(replay) << error;
  input().SetReplay(std::make_unique<InputReplay>(std::move(*replay)));
  Frame(2);
  EXPECT_GT(list->scrollPosition(), 0);
  EXPECT_LT(list->scrollPosition(), step);
  Frame(60);
  EXPECT_NEAR(list->scrollPosition(), 2.5f * step, 0.01f);
}

TEST_F(UiScrollList, ScrollingA999ItemListAllocatesNothingPerFrame) {
  ScrollList* list = MakeList(3, 999, {240, 240}, {30, 30});
  // Warm up: the first rows bind, every view's label lays out three digits once, and
  // the drawing lists grow to what a frame holds.
  for (int f = 0; f < 200; ++f) {
    list->SetScrollPosition(static_cast<float>(f) * 80);
    Frame();
    Draw();
  }
  const int startBinds = binds_;
  int lastShown = 0;
  long n = AllocationsDuring([&] {
    // Dragged up through the rest of the list and past its end at 45 pixels a frame, let
    // go to spring back, then wheeled back up to the top.
    input().PushPointerDown({540, 1200});
    for (int f = 0; f < 3000 && list->scrollPosition() < list->maxScroll() + 100; ++f) {
      input().PushPointerMove({540, 1200 - 45 * static_cast<float>(f + 1)});
      Frame();
      Draw();
      lastShown = std::max(lastShown, list->endShown());
    }
    input().PushPointerUp({540, -200000});
    for (int f = 0; f < 60; ++f) {
      Frame();
      Draw();
    }
    for (int f = 0; f < 120; ++f) {
      input().PushPointerScroll({540, 960}, {0, -10});
      Frame();
      Draw();
    }
  });
  EXPECT_EQ(n, 0);
  EXPECT_EQ(lastShown, 999) << "the walk reached the end";
  EXPECT_EQ(list->scrollPosition(), 0) << "and came back to the top";
  EXPECT_GT(binds_ - startBinds, 800) << "binding most items on the way";
}

}  // namespace
}  // namespace ss::test
