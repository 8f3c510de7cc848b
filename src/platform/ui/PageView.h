#pragma once
// A horizontal view of pages side by side that snaps to whole pages: drag to scroll, and
// on release it settles on the nearest page, or on the next one when flicked. It reports
// the current page and can be set to one; `onPageChanged` fires when it settles on a
// page other than the one it last reported.
//
// The view's rect is one page; `content` holds the pages as its children and, with
// `arrangePages`, the view sizes and places them itself every layout pass.
#include "platform/core/GameObject.h"
#include "platform/ui/LayoutController.h"
#include "platform/ui/UiEvent.h"
#include "platform/ui/UiPointer.h"

namespace ss {

class RectTransform;

class PageView final : public Component, public DragHandler, public LayoutController {
  SS_COMPONENT(PageView)

 public:
  Ref<GameObject> content;
  bool arrangePages = true;
  float snapDuration = 0.25f;      // seconds, out-quad
  float flickSpeed = 600;          // canvas units per second that count as a flick
  UiEvent<int> onPageChanged;

  int pageCount() const;
  // The page shown, or the one it is settling on.
  int currentPage() const { return targetPage_; }
  void SetPage(int page, bool animate = false);
  bool isDragging() const { return dragging_; }
  bool isSettling() const { return settling_; }
  float pageWidth() const { return pageWidth_; }
  // Content offset now (0 = page 0, −pageWidth = page 1 …).
  float scrollX() const;

  // Called by the UI layout pass with this view's rect, before its children are laid out.
  void Arrange(const RectTransform& viewRect) override;

  void OnDragPress() override;
  void OnBeginDrag(Vector2 start) override;
  void OnDrag(Vector2 position) override;
  void OnEndDrag(Vector2 position, Vector2 velocity) override;
  DragAxes dragAxes() const override { return DragAxes::Horizontal; }

 protected:
  void Update() override;

 private:
  RectTransform* contentRect() const;
  void SetScrollX(float x);
  void SettleOn(int page);
  int ClampPage(int page) const;

  float pageWidth_ = 0;
  int targetPage_ = 0;
  int reportedPage_ = 0;
  bool dragging_ = false;
  bool settling_ = false;
  float dragStartScroll_ = 0;
  float dragStartX_ = 0;
  int dragStartPage_ = 0;
  float settleFrom_ = 0, settleTo_ = 0;
  double settleElapsed_ = 0;
  // Set before the first layout knows the page width.
  bool pendingPlacement_ = true;
};

}  // namespace ss
