#include "platform/ui/PageView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/tween/Ease.h"
#include "platform/ui/RectTransform.h"

namespace ss {

RectTransform* PageView::contentRect() const { return RectOf(content.get()); }

int PageView::pageCount() const {
  GameObject* c = content.get();
  return c ? std::max(c->transform().childCount(), 1) : 1;
}

int PageView::ClampPage(int page) const { return std::clamp(page, 0, pageCount() - 1); }

float PageView::scrollX() const {
  RectTransform* c = contentRect();
  return c ? c->anchoredPosition().x : 0.0f;
}

void PageView::SetScrollX(float x) {
  if (RectTransform* c = contentRect()) c->SetAnchoredPosition({x, c->anchoredPosition().y});
}

void PageView::Arrange(const RectTransform& view) {
  pageWidth_ = view.rect().width;
  RectTransform* c = contentRect();
  if (!c) return;
  if (arrangePages) {
    const int n = pageCount();
    c->anchorMin = {0, 0};
    c->anchorMax = {0, 1};
    c->pivot = {0, 0.5f};
    c->sizeDelta = {pageWidth_ * static_cast<float>(n), 0};
    for (int i = 0; i < c->transform().childCount(); ++i) {
      RectTransform* page = RectOf(&c->transform().GetChild(i)->gameObject());
      if (!page) continue;
      page->anchorMin = {0, 0};
      page->anchorMax = {0, 1};
      page->pivot = {0, 0.5f};
      page->sizeDelta = {pageWidth_, 0};
      page->SetAnchoredPosition({pageWidth_ * static_cast<float>(i), 0});
    }
  }
  if (pendingPlacement_ && pageWidth_ > 0) {
    pendingPlacement_ = false;
    SetScrollX(-pageWidth_ * static_cast<float>(targetPage_));
  } else if (!dragging_ && !settling_) {
    // Keep the page in place when the window (and so the page width) changes.
    SetScrollX(-pageWidth_ * static_cast<float>(targetPage_));
  }
}

void PageView::SetPage(int page, bool animate) {
  page = ClampPage(page);
  dragging_ = false;
  if (animate && pageWidth_ > 0) {
    SettleOn(page);
    return;
  }
  settling_ = false;
  targetPage_ = page;
  if (pageWidth_ > 0) SetScrollX(-pageWidth_ * static_cast<float>(page));
  else pendingPlacement_ = true;
  // Setting the page from code reports nothing: the caller knows; only settling after
  // the player's drag reports.
  reportedPage_ = page;
}

void PageView::SettleOn(int page) {
  targetPage_ = page;
  settleFrom_ = scrollX();
  settleTo_ = -pageWidth_ * static_cast<float>(page);
  settleElapsed_ = 0;
  settling_ = true;
}

void PageView::OnDragPress() {
  // A press stops a settle where it is, so the page can be caught mid-flight.
  settling_ = false;
}

void PageView::OnBeginDrag(Vector2 start) {
  dragging_ = true;
  settling_ = false;
  dragStartX_ = start.x;
  dragStartScroll_ = scrollX();
  dragStartPage_ = targetPage_;
}

void PageView::OnDrag(Vector2 position) {
  if (!dragging_) return;
  float x = dragStartScroll_ + (position.x - dragStartX_);
  // Past the first or last page the content follows at half speed: a rubber band.
  const float minX = -pageWidth_ * static_cast<float>(pageCount() - 1);
  if (x > 0) x *= 0.5f;
  else if (x < minX) x = minX + (x - minX) * 0.5f;
  SetScrollX(x);
  if (pageWidth_ > 0) targetPage_ = ClampPage(static_cast<int>(std::lround(-x / pageWidth_)));
}

void PageView::OnEndDrag(Vector2 position, Vector2 velocity) {
  if (!dragging_) return;
  OnDrag(position);
  dragging_ = false;
  if (pageWidth_ <= 0) return;
  int page = ClampPage(static_cast<int>(std::lround(-scrollX() / pageWidth_)));
  // A quick swipe turns one page even when it did not cross the half-way point.
  if (std::fabs(velocity.x) >= flickSpeed && page == dragStartPage_)
    page = ClampPage(dragStartPage_ + (velocity.x < 0 ? 1 : -1));
  SettleOn(page);
}

void PageView::Update() {
  if (!settling_) return;
  settleElapsed_ += Time::unscaledDeltaTime();
  const float t = EaseAt(Ease::OutQuad, settleElapsed_, snapDuration);
  SetScrollX(settleFrom_ + (settleTo_ - settleFrom_) * t);
  if (settleElapsed_ >= snapDuration) {
    settling_ = false;
    if (targetPage_ != reportedPage_) {
      reportedPage_ = targetPage_;
      onPageChanged.Invoke(targetPage_);
    }
  }
}

}  // namespace ss
