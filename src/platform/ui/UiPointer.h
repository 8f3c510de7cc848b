#pragma once
// How pointer presses reach UI controls. The UI system finds the top-most graphic under
// a press and hands the press to the nearest control above it (a button, a toggle) and
// the drag to the nearest draggable view above it (a page view); a drag that starts
// cancels the press, so swiping across cards never clicks one.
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

class DragHandler {
 public:
  virtual ~DragHandler() = default;
  // Positions are in the canvas units of the view's canvas (y up).
  virtual void OnDragPress() {}
  virtual void OnBeginDrag(Vector2 start) { (void)start; }
  virtual void OnDrag(Vector2 position) { (void)position; }
  // `velocity` in canvas units per second (unscaled time).
  virtual void OnEndDrag(Vector2 position, Vector2 velocity) { (void)position, (void)velocity; }
  // Canvas units the pointer must travel (horizontally) before a press becomes a drag.
  virtual float dragThreshold() const { return 24; }
};

}  // namespace ss
