#pragma once
// A component that places its own object's children (a paged view, a scrolling list).
// The UI layout pass calls it with its object's freshly laid-out rect, before the
// children are laid out, so what it sets takes effect in the same pass.
namespace ss {

class RectTransform;

class LayoutController {
 public:
  virtual ~LayoutController() = default;
  virtual void Arrange(const RectTransform& rect) = 0;
};

}  // namespace ss
