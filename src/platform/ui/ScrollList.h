#pragma once
// A list or grid that scrolls up and down under the finger: drag it, and on release it
// glides on and slows down (inertia); dragged past either end it follows less and less
// and springs back once let go (rubber band). The mouse wheel scrolls it too.
//
// The list is virtual: it has `itemCount()` items in rows of `columns` cells, but only
// the items in view (and the row coming into view) have an item view. The views are
// copies of `itemTemplate`, made as children of `content` (as many as can be in view at
// once plus a row, when the list first knows its height) and recycled as it scrolls:
// `bindItem(index, view)` fills a view for the item it shows from then on. Views not
// needed (a list shorter than its view) are inactive; the mask keeps presses off the
// part of a row that is out of sight. A view coming into sight is bound while still inactive and then
// shown, so a component on it hears OnEnable with its new item in place (a binder looks
// the view's parts up including inactive ones).
// Scrolling through any number of items allocates nothing.
//
// A RectMask on the list's object clips the views' drawing and presses to its rect.
#include <functional>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/LayoutController.h"
#include "platform/ui/UiPointer.h"

namespace ss {

class RectTransform;

class ScrollList final : public Component, public DragHandler, public LayoutController {
  SS_COMPONENT(ScrollList)

 public:
  using Binder = std::function<void(int index, GameObject& view)>;

  // Moves with the scroll and holds the views; the list sizes and places it.
  Ref<GameObject> content;
  // Copied for each view (kept inactive itself, as templates are).
  Ref<GameObject> itemTemplate;
  Binder bindItem;

  int columns = 1;             // 1: a list; more: a grid, rows filled left to right
  Vector2 cellSize{800, 200};  // canvas units
  Vector2 spacing{24, 24};     // between cells and between rows
  float paddingTop = 24;       // above the first row and below the last
  float paddingBottom = 24;
  float decelerationRate = 0.135f;  // share of the glide speed left after one second
  float elasticity = 0.1f;          // seconds: the smoothing time of a spring back
  float scrollStep = 160;           // canvas units a wheel notch scrolls
  // Below this (canvas units per second) a glide stops.
  float restSpeed = 1;

  int itemCount() const { return itemCount_; }
  // Sets the number of items; views showing an index past the end go away, the others
  // keep what they show (call RefreshItems when the data behind them changed).
  void SetItemCount(int count);
  // Binds every view in sight again.
  void RefreshItems();

  // Distance scrolled from the top, in canvas units: 0 shows the first row, maxScroll()
  // the last; outside while rubber-banding.
  float scrollPosition() const { return scroll_; }
  float maxScroll() const;
  float velocity() const { return velocity_; }
  // Jumps there (clamped to the ends) and stops any glide.
  void SetScrollPosition(float position);
  // Scrolls so the row of `index` is at the top (or as near as the ends allow).
  void ScrollToItem(int index);
  bool isDragging() const { return mode_ == Mode::Dragging; }
  // Dragging, gliding, springing back or following the wheel.
  bool isMoving() const { return mode_ != Mode::Idle; }
  // The list's height as last laid out (0 before its first layout).
  float viewportHeight() const { return viewportHeight_; }
  float contentHeight() const;

  // The view that shows item `index` now, or null when it is not in view.
  GameObject* ViewOf(int index) const;
  // The item a view shows, or -1 (a view of another list, or one not in use).
  int IndexOf(const GameObject* view) const;
  // Items [firstShown, endShown) have views: those in view and the row coming in; empty
  // before the first layout.
  int firstShown() const { return first_; }
  int endShown() const { return end_; }
  std::size_t viewCount() const { return views_.size(); }
  // The centre of item `index`'s cell in the content: x from the centre line, y down
  // from the content's top.
  Vector2 CellCentre(int index) const;

  void Arrange(const RectTransform& viewRect) override;
  void OnDragPress() override;
  void OnBeginDrag(Vector2 start) override;
  void OnDrag(Vector2 position) override;
  void OnEndDrag(Vector2 position, Vector2 velocity) override;
  DragAxes dragAxes() const override { return DragAxes::Vertical; }
  bool OnScroll(Vector2 notches) override;

 protected:
  // Moves (glide, spring, wheel) and then recycles the views for where it ended up.
  void LateUpdate() override;

 private:
  enum class Mode { Idle, Dragging, Gliding, Wheeling };
  struct View {
    Ref<GameObject> object;
    Ref<RectTransform> rect;
    int index = -1;
  };

  RectTransform* contentRect() const;
  int rowCount() const;
  float rowPitch() const { return cellSize.y + spacing.y; }
  void SetScroll(float position);
  void Move(float dt);
  // Gives every item shown a view, from the ring of views: item i is shown by view
  // i mod viewCount(), which never collides, as no more items than views are shown.
  void Recycle();
  void EnsureViews();
  void Release(View& view);

  int itemCount_ = 0;
  float scroll_ = 0;
  float velocity_ = 0;
  Mode mode_ = Mode::Idle;
  float viewportHeight_ = 0;
  float dragStartScroll_ = 0;  // unstretched: where the content would be without the band
  float dragStartY_ = 0;
  float wheelTarget_ = 0;
  int first_ = 0, end_ = 0;
  std::vector<View> views_;
};

// How far content dragged `overshoot` past an end is drawn past it, for a viewport of
// `size`: about half at first, never more than `size`. Rubber(Unrubber(x)) == x.
float RubberBand(float overshoot, float size);
float UnrubberBand(float stretched, float size);

}  // namespace ss
