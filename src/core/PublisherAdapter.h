#pragma once
// The controller's PublisherPort over the process-wide publisher (Publisher::Current()).
// Without one (unit tests, development scenes) it is the seam: the channel is --channel
// (default "local"), nothing is ready, statistics and pages go nowhere.
#include <memory>

#include "core/GamePorts.h"
#include "platform/math/Rect.h"

namespace ss {

class RectTransform;

std::shared_ptr<PublisherPort> MakePublisherPort();

// Where a UI element lies on screen now, in pixels with the origin bottom-left (what the
// publisher's native blocks take): its chain of rectangles is laid out from its root canvas
// for the current screen, so an element on a panel that is only about to be shown has its
// place too. Empty when it is not on a canvas.
Rect ScreenRectOf(RectTransform& rect);

}  // namespace ss
