// The paged view snaps to whole pages: a short drag springs back, a long one or a flick
// turns the page, the ends hold, a drag never clicks what it started on, and the page
// can be read and set from code.
#include <gtest/gtest.h>

#include "platform/ui/PageView.h"
#include "ui_fixture.h"

namespace ss::test {
namespace {

class UiPageView : public UiTest {
 protected:
  void SetUp() override {
    Canvas* canvas = ui::CreateCanvas("canvas");
    RectTransform* view = ui::CreateRect("shop", canvas->gameObject(), {1080, 1200});
    view->gameObject()->AddComponent<Image>();
    pages_ = view->gameObject()->AddComponent<PageView>();
    RectTransform* content = ui::CreateRect("content", view->gameObject());
    pages_->content = content->gameObject();
    for (int i = 0; i < 4; ++i) {
      RectTransform* page = ui::CreateRect("page" + std::to_string(i), content->gameObject());
      Button* card = ui::CreateButton("card", page->gameObject(), "卡", Color::white(), {300, 300});
      card->onClick.AddListener([this, i] { clicks_.push_back(i); });
    }
    pages_->onPageChanged.AddListener([this](int p) { changes_.push_back(p); });
    Frame();
  }
  // A drag from x0 to x0 + dx at mid height in `steps` frames, then the release; then
  // enough frames to settle.
  void Drag(float x0, float dx, int steps, bool holdBeforeRelease = false) {
    const float y = 960;
    Press({x0, y});
    for (int i = 1; i <= steps; ++i) MoveTo({x0 + dx * static_cast<float>(i) / static_cast<float>(steps), y});
    if (holdBeforeRelease) Frame(10);
    Release({x0 + dx, y});
    Frame(30);
  }
  PageView* pages_ = nullptr;
  std::vector<int> clicks_, changes_;
};

TEST_F(UiPageView, SnapsToWholePages) {
  struct Case {
    const char* name;
    int from;
    float x0, dx;
    int steps;
    bool hold;
    int page;
  };
  const std::vector<Case> cases = {
      {"short slow drag springs back", 0, 1000, -400, 40, true, 0},
      {"past half way turns the page", 0, 1000, -600, 40, true, 1},
      {"a flick turns the page", 1, 1000, -150, 2, false, 2},
      {"a flick back", 2, 80, 150, 2, false, 1},
      {"the first page holds", 0, 80, 500, 30, true, 0},
      {"the last page holds", 3, 1000, -700, 30, true, 3},
      {"two pages in one long drag", 0, 1000, -1700, 60, true, 2},
      {"a drag that starts on a card", 0, 600, -600, 30, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pages_->SetPage(c.from);
    Frame();
    Drag(c.x0, c.dx, c.steps, c.hold);
    EXPECT_EQ(pages_->currentPage(), c.page);
    EXPECT_FALSE(pages_->isSettling());
    EXPECT_NEAR(pages_->scrollX(), -1080.0f * static_cast<float>(c.page), 0.01f);
  }
  EXPECT_TRUE(clicks_.empty()) << "a drag that started on a card must not click it";
}

TEST_F(UiPageView, ReportsSettledPageChangesOnce) {
  Drag(1000, -700, 30, true);
  Drag(1000, -100, 20, true);  // springs back: no change
  EXPECT_EQ(changes_, (std::vector<int>{1}));
  // Setting the page from code moves at once and reports nothing.
  pages_->SetPage(3);
  Frame();
  EXPECT_EQ(pages_->currentPage(), 3);
  EXPECT_NEAR(pages_->scrollX(), -3240, 0.01f);
  EXPECT_EQ(changes_.size(), 1u);
  pages_->SetPage(1, true);
  Frame(30);
  EXPECT_NEAR(pages_->scrollX(), -1080, 0.01f);
}

TEST_F(UiPageView, ATapOnACardStillClicksIt) {
  pages_->SetPage(2);
  Frame();
  Click({540, 960});
  EXPECT_EQ(clicks_, (std::vector<int>{2}));
}

TEST_F(UiPageView, PagesFollowAWindowResize) {
  pages_->SetPage(2);
  SetScreen(540, 1170);  // the canvas is 1080 units wide still, 2340 high
  Frame();
  Draw();
  EXPECT_NEAR(pages_->pageWidth(), 1080, 0.01f);
  EXPECT_NEAR(pages_->scrollX(), -2160, 0.01f);
}

}  // namespace
}  // namespace ss::test
