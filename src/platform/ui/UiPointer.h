#pragma once
// How pointer presses reach UI controls. The UI system finds the top-most graphic under
// a press and hands the press to the nearest control above it (a button, a toggle) and
// the drag to the nearest draggable view above it that scrolls the way the pointer went
// (a page view sideways, a list up and down), so a vertical list inside a horizontal
// pager and a pager inside a list each take their own drags. A drag that starts cancels
// the press, so swiping across cards never clicks one. The mouse wheel goes to the
// nearest view above the graphic under the pointer that takes it.
#include <cstdint>

#include "platform/math/Vector.h"

namespace ss {

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown() {}
  // `over`: released over the same control (a click when it is interactable).
  virtual void OnPointerUp(bool over) { (void)over; }
  // The press turned into a drag, or the control went away: release without a click.
  virtual void OnPointerCancel() {}
};

enum class DragAxes : std::uint8_t { Horizontal = 1, Vertical = 2, Both = 3 };

class DragHandler {
 public:
  virtual ~DragHandler() = default;
  // Positions are in the canvas units of the view's canvas (y up).
  virtual void OnDragPress() {}
  virtual void OnBeginDrag(Vector2 start) { (void)start; }
  virtual void OnDrag(Vector2 position) { (void)position; }
  // `velocity` in canvas units per second (unscaled time).
  virtual void OnEndDrag(Vector2 position, Vector2 velocity) { (void)position, (void)velocity; }
  // Canvas units the pointer must travel along an axis the view scrolls in, further
  // than along the other, before a press becomes its drag.
  virtual float dragThreshold() const { return 24; }
  virtual DragAxes dragAxes() const = 0;
  // The wheel turned over the view, in notches (see InputEvent::scroll); true when the
  // view took it, false to let a view further up have it.
  virtual bool OnScroll(Vector2 notches) { return (void)notches, false; }
};

}  // namespace ss
