#include "platform/ui/ScrollList.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"

namespace ss {

namespace {

// Past an end the band gives at half the finger's travel at first, then ever less.
constexpr float kBandGive = 0.55f;
// The wheel's glide reaches its stop in about this long (smoothing time).
constexpr float kWheelSmoothing = 0.08f;
// A spring back comes to rest within half a unit of the end, slower than this (units/s).
constexpr float kSpringRestSpeed = 50;

// A critically damped spring towards `target` that reaches it in about `smoothTime`
// seconds and never swings past it; `velocity` carries over between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // Never past the target from the side it came from.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = 0;
  }
  return out;
}

}  // namespace

float RubberBand(float overshoot, float size) {
  if (size <= 0) return 0;
  const float give = (1.0f - 1.0f / (std::fabs(overshoot) * kBandGive / size + 1.0f)) * size;
  return overshoot < 0 ? -give : give;
}

float UnrubberBand(float stretched, float size) {
  if (size <= 0) return 0;
  // Just short of the full size, the pull it would take is unbounded.
  const float r = std::min(std::fabs(stretched) / size, 0.999f);
  const float overshoot = (1.0f / (1.0f - r) - 1.0f) * size / kBandGive;
  return stretched < 0 ? -overshoot : overshoot;
}

RectTransform* ScrollList::contentRect() const { return RectOf(content.get()); }

int ScrollList::rowCount() const {
  const int c = std::max(columns, 1);
  return (itemCount_ + c - 1) / c;
}

float ScrollList::contentHeight() const {
  const int rows = rowCount();
  const float body = rows > 0 ? static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y : 0;
  return paddingTop + body + paddingBottom;
}

float ScrollList::maxScroll() const { return std::max(0.0f, contentHeight() - viewportHeight_); }

Vector2 ScrollList::CellCentre(int index) const {
  const int c = std::max(columns, 1);
  const int row = index / c, column = index % c;
  const float gridWidth = static_cast<float>(c) * cellSize.x + static_cast<float>(c - 1) * spacing.x;
  return {-gridWidth * 0.5f + static_cast<float>(column) * (cellSize.x + spacing.x) + cellSize.x * 0.5f,
          paddingTop + static_cast<float>(row) * rowPitch() + cellSize.y * 0.5f};
}

void ScrollList::SetScroll(float position) {
  scroll_ = position;
  // Content hangs from the list's top edge; scrolling down lifts it (y up).
  if (RectTransform* c = contentRect()) c->SetAnchoredPosition({0, scroll_});
}

void ScrollList::SetItemCount(int count) {
  itemCount_ = std::max(count, 0);
  for (View& v : views_)
    if (v.index >= itemCount_) Release(v);
  if (mode_ != Mode::Dragging) {
    mode_ = Mode::Idle;
    velocity_ = 0;
    SetScroll(std::clamp(scroll_, 0.0f, maxScroll()));
  }
  Recycle();
}

void ScrollList::RefreshItems() {
  for (View& v : views_) v.index = -1;
  Recycle();
}

void ScrollList::SetScrollPosition(float position) {
  mode_ = Mode::Idle;
  velocity_ = 0;
  SetScroll(std::clamp(position, 0.0f, maxScroll()));
  Recycle();
}

void ScrollList::ScrollToItem(int index) {
  const int row = std::clamp(index, 0, std::max(itemCount_ - 1, 0)) / std::max(columns, 1);
  SetScrollPosition(static_cast<float>(row) * rowPitch());
}

GameObject* ScrollList::ViewOf(int index) const {
  if (index < first_ || index >= end_ || views_.empty()) return nullptr;
  const View& v = views_[static_cast<std::size_t>(index) % views_.size()];
  return v.index == index ? v.object.get() : nullptr;
}

int ScrollList::IndexOf(const GameObject* view) const {
  if (!view) return -1;
  for (const View& v : views_)
    if (v.object.get() == view) return v.index;
  return -1;
}

void ScrollList::Arrange(const RectTransform& viewRect) {
  viewportHeight_ = viewRect.rect().height;
  RectTransform* c = contentRect();
  if (!c) return;
  // Full width, hanging from the top edge, as tall as the rows.
  c->anchorMin = {0, 1};
  c->anchorMax = {1, 1};
  c->pivot = {0.5f, 1};
  c->sizeDelta = {0, contentHeight()};
  c->SetAnchoredPosition({0, scroll_});
}

void ScrollList::OnDragPress() {
  // A press catches a glide (or a spring back) where it is.
  if (mode_ != Mode::Dragging) {
    mode_ = Mode::Idle;
    velocity_ = 0;
  }
}

void ScrollList::OnBeginDrag(Vector2 start) {
  mode_ = Mode::Dragging;
  velocity_ = 0;
  dragStartY_ = start.y;
  // Caught while stretched past an end: drag on from the pull that stretch stands for.
  const float top = 0, bottom = maxScroll();
  if (scroll_ < top)
    dragStartScroll_ = top + UnrubberBand(scroll_ - top, viewportHeight_);
  else if (scroll_ > bottom)
    dragStartScroll_ = bottom + UnrubberBand(scroll_ - bottom, viewportHeight_);
  else
    dragStartScroll_ = scroll_;
}

void ScrollList::OnDrag(Vector2 position) {
  if (mode_ != Mode::Dragging) return;
  // The finger going up (canvas y up) lifts the content: further down the list.
  float s = dragStartScroll_ + (position.y - dragStartY_);
  const float bottom = maxScroll();
  if (s < 0)
    s = RubberBand(s, viewportHeight_);
  else if (s > bottom)
    s = bottom + RubberBand(s - bottom, viewportHeight_);
  SetScroll(s);
}

void ScrollList::OnEndDrag(Vector2 position, Vector2 velocity) {
  if (mode_ != Mode::Dragging) return;
  OnDrag(position);
  velocity_ = velocity.y;
  mode_ = Mode::Gliding;
}

bool ScrollList::OnScroll(Vector2 notches) {
  if (notches.y == 0 || mode_ == Mode::Dragging) return notches.y != 0;
  // Successive notches add to where the last one was heading.
  const float from = mode_ == Mode::Wheeling ? wheelTarget_ : scroll_;
  wheelTarget_ = std::clamp(from + notches.y * scrollStep, 0.0f, maxScroll());
  if (mode_ != Mode::Wheeling) velocity_ = 0;
  mode_ = Mode::Wheeling;
  return true;
}

void ScrollList::Move(float dt) {
  if (mode_ == Mode::Idle || mode_ == Mode::Dragging || dt <= 0) return;
  const float top = 0, bottom = maxScroll();
  if (mode_ == Mode::Wheeling) {
    float s = SmoothDamp(scroll_, wheelTarget_, velocity_, kWheelSmoothing, dt);
    if (std::fabs(s - wheelTarget_) < 0.5f) {
      s = wheelTarget_;
      mode_ = Mode::Idle;
      velocity_ = 0;
    }
    SetScroll(s);
    return;
  }
  // Gliding: past an end the spring pulls it back (taking the glide's speed with it);
  // inside, the glide slows by the deceleration rate.
  if (scroll_ < top || scroll_ > bottom) {
    const float end = scroll_ < top ? top : bottom;
    float s = SmoothDamp(scroll_, end, velocity_, elasticity, dt);
    if (std::fabs(s - end) < 0.5f && std::fabs(velocity_) < kSpringRestSpeed) {
      s = end;
      velocity_ = 0;
      mode_ = Mode::Idle;
    }
    SetScroll(s);
    return;
  }
  velocity_ *= std::pow(decelerationRate, dt);
  if (std::fabs(velocity_) < restSpeed) {
    velocity_ = 0;
    mode_ = Mode::Idle;
    return;
  }
  SetScroll(scroll_ + velocity_ * dt);
}

void ScrollList::LateUpdate() {
  Move(Time::unscaledDeltaTime());
  Recycle();
}

void ScrollList::Release(View& v) {
  v.index = -1;
  if (GameObject* o = v.object.get(); o && o->activeSelf()) o->SetActive(false);
}

void ScrollList::EnsureViews() {
  GameObject* parent = content.get();
  const GameObject* original = itemTemplate.get();
  if (!parent || !original || viewportHeight_ <= 0 || rowPitch() <= 0) return;
  // The rows a viewport's height can touch at once, and one more for the row coming in.
  const int rows = static_cast<int>(std::ceil(viewportHeight_ / rowPitch())) + 1;
  const std::size_t wanted = static_cast<std::size_t>(std::max(rows, 1) * std::max(columns, 1));
  if (views_.size() >= wanted) return;
  views_.reserve(wanted);
  while (views_.size() < wanted) {
    GameObject* copy = Instantiate(original, &parent->transform());
    copy->SetActive(false);
    views_.push_back({copy, RectOf(copy), -1});
  }
  // The ring is longer now: item i belongs to another view.
  for (View& v : views_) Release(v);
}

void ScrollList::Recycle() {
  EnsureViews();
  if (views_.empty() || viewportHeight_ <= 0) {
    first_ = end_ = 0;
    return;
  }
  const int c = std::max(columns, 1);
  const int rows = rowCount();
  const int n = static_cast<int>(views_.size());
  // From the first row touching the top edge on, as many rows as there are views (the
  // rows in sight and the one coming in), kept inside the list: the same number of views
  // stays active wherever the list is scrolled, so scrolling switches none on or off.
  const int firstRow = std::clamp(static_cast<int>(std::floor((scroll_ - paddingTop) / rowPitch())), 0, rows);
  const int startRow = std::max(0, std::min(firstRow, rows - n / c));
  first_ = startRow * c;
  end_ = std::min(itemCount_, first_ + n);
  for (int k = 0; k < n; ++k) {
    View& v = views_[static_cast<std::size_t>(k)];
    // The one item of [first, first + n) this view is for.
    const int index = first_ + ((k - first_ % n) % n + n) % n;
    if (index >= end_) {
      if (v.index != -1 || (v.object.get() && v.object->activeSelf())) Release(v);
      continue;
    }
    GameObject* o = v.object.get();
    if (!o) continue;  // destroyed by someone else: its items stay blank
    if (RectTransform* r = v.rect.get()) {
      const Vector2 centre = CellCentre(index);
      r->anchorMin = r->anchorMax = {0.5f, 1};
      r->pivot = {0.5f, 0.5f};
      r->sizeDelta = cellSize;
      r->SetAnchoredPosition({centre.x, -centre.y});
    }
    if (v.index != index) {
      v.index = index;
      if (bindItem) bindItem(index, *o);
    }
    if (!o->activeSelf()) o->SetActive(true);
  }
}

}  // namespace ss
