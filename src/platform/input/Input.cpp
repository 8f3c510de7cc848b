/*
 * Collects input events in a fixed queue and turns them into per-frame pointer, key and text
 * state. The Push functions only store events, merging or clipping some of them; nothing a reader
 * sees changes until OnInput clears the last frame's edges, adds the replay's due events and
 * applies the queue in order. Pointer events also pass through the installed router, whose answer
 * to a press is kept and used by the Input functions to hide that press from the game. Those
 * functions look the module up through the current engine and fall back to neutral values without
 * one.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

#include "platform/input/InputReplay.h"
#include "platform/log/Log.h"

namespace ss {

// On a 1920 × 1080 surface the scale is min(1.78, 0.5625) = 0.5625, so the frame is 607.5 wide
// with margins of 656.25: x = 656.25 maps to 0 and x = 0 to about -1167. A surface without area
// would give no usable scale to divide by, so its positions pass through unchanged.
Vector2 SurfaceToReference(float x, float y, float width, float height) {
  if (width <= 0 || height <= 0) return Vector2(x, y);
  float scale = std::min(width / kReferenceWidth, height / kReferenceHeight);
  float offsetX = (width - kReferenceWidth * scale) * 0.5f;
  float offsetY = (height - kReferenceHeight * scale) * 0.5f;
  return Vector2((x - offsetX) / scale, (y - offsetY) / scale);
}

// Defined here, where InputReplay is complete, because the header only declares it and the
// unique_ptr member must be able to delete it.
InputModule::InputModule() = default;
InputModule::~InputModule() = default;

namespace {

// NaN needs its own test: it compares false with both bounds, so clamp would return it and it
// would spread through later sums.
float ClipNotches(float n) {
  if (std::isnan(n)) return 0;  // no turn at all
  return std::clamp(n, -kMaxScrollNotches, kMaxScrollNotches);
}

Vector2 ClipNotches(Vector2 n) { return {ClipNotches(n.x), ClipNotches(n.y)}; }

}  // namespace

void InputModule::Push(const InputEvent& event) {
  // Only the newest entry is merged into, so a move never crosses a press or release. Merging
  // comes before the capacity check, so it still works on a full queue.
  if (event.kind == InputEventKind::PointerMove && count_ > 0 &&
      queue_[count_ - 1].kind == InputEventKind::PointerMove) {
    queue_[count_ - 1].position = event.position;
    return;
  }
  if (event.kind == InputEventKind::PointerScroll && count_ > 0 &&
      queue_[count_ - 1].kind == InputEventKind::PointerScroll) {
    InputEvent& last = queue_[count_ - 1];
    last.position = event.position;
    // The new amount is clipped before adding so that a NaN counts as 0 instead of wiping out the
    // total. With 80 queued, 50 more gives 100, and a following -30 gives 70.
    last.scroll = ClipNotches(last.scroll + ClipNotches(event.scroll));
    return;
  }
  if (count_ == kQueueCapacity) {
    ++dropped_;
    if (!warnedDrop_) {
      warnedDrop_ = true;
      Log::Warning("input: more than 256 events between two frames; the rest of them are dropped");
    }
    return;
  }
  queue_[count_] = event;
  if (event.kind == InputEventKind::PointerScroll) queue_[count_].scroll = ClipNotches(event.scroll);
  ++count_;
}

void InputModule::PushPointerDown(Vector2 reference) { Push({InputEventKind::PointerDown, reference, Key::None}); }
void InputModule::PushPointerUp(Vector2 reference) { Push({InputEventKind::PointerUp, reference, Key::None}); }
void InputModule::PushPointerMove(Vector2 reference) { Push({InputEventKind::PointerMove, reference, Key::None}); }
void InputModule::PushPointerScroll(Vector2 reference, Vector2 notches) {
  InputEvent e{InputEventKind::PointerScroll, reference, Key::None};
  e.scroll = notches;
  Push(e);
}
void InputModule::PushKey(Key key, bool pressed) {
  Push({pressed ? InputEventKind::KeyPress : InputEventKind::KeyRelease, Vector2(), key});
}

void InputModule::PushText(char32_t character) {
  if (!IsTypedCharacter(character)) return;
  InputEvent e{InputEventKind::Text, Vector2(), Key::None};
  e.character = character;
  Push(e);
}

// The id tells a handle whether its router is still the installed one: after router 2 replaces
// router 1, ending handle 1 finds id 2 and leaves it alone.
Registration InputModule::SetPointerRouter(PointerRouter router) {
  const std::uint64_t id = nextRouterId_++;
  router_ = std::move(router);
  routerId_ = id;
  return registrations_.Issue([this, id] {
    if (routerId_ != id) return;  // replaced since: the newer router stays
    routerId_ = 0;
    router_ = nullptr;
  });
}

bool InputModule::Route(const InputEvent& e) {
  if (!routerId_) return false;
  // Run it from a local: a router that ends its handle or installs another while it runs
  // must not destroy the function that is running.
  const std::uint64_t id = routerId_;
  PointerRouter running = std::move(router_);
  const bool took = running(e);
  // Put back only if the id is unchanged; otherwise the handle ended or a newer router was
  // installed during the call, and restoring would undo that.
  if (routerId_ == id) router_ = std::move(running);
  return took;
}

void InputModule::SetReplay(std::unique_ptr<InputReplay> replay) { replay_ = std::move(replay); }

void InputModule::Apply(const InputEvent& e) {
  switch (e.kind) {
    case InputEventKind::PointerDown:
      pointer_.moved = pointer_.moved || pointer_.position != e.position;
      pointer_.position = e.position;
      // A second down without an up (a lost release) still counts as a new press.
      pointer_.down = true;
      pointer_.held = true;
      ++pointerPresses_;
      // Only a press stores the router's answer, so it holds through the moves and the release
      // until the next press. The pointer state is updated first, so the router already sees the
      // press as held.
      pointer_.pressOnUI = Route(e);
      return;
    case InputEventKind::PointerUp:
      pointer_.moved = pointer_.moved || pointer_.position != e.position;
      pointer_.position = e.position;
      // Routed before the held check, so the router hears of stray releases too.
      Route(e);
      // A release without a press (the button went down outside the window) is ignored.
      if (!pointer_.held) return;
      pointer_.up = true;
      pointer_.held = false;
      return;
    case InputEventKind::PointerMove:
      pointer_.moved = pointer_.moved || pointer_.position != e.position;
      pointer_.position = e.position;
      Route(e);
      return;
    case InputEventKind::PointerScroll:
      pointer_.moved = pointer_.moved || pointer_.position != e.position;
      pointer_.position = e.position;
      pointer_.scroll = ClipNotches(pointer_.scroll + e.scroll);
      Route(e);
      return;
    case InputEventKind::KeyPress:
      if (!Valid(e.key)) return;
      // Key repeat from the system arrives as further presses of a held key: not new.
      if (!keyHeld_[Index(e.key)]) {
        // A press and release within one frame leave both the down and up bits set, with held
        // false.
        keyDown_[Index(e.key)] = true;
        ++keyPresses_;
      }
      keyHeld_[Index(e.key)] = true;
      return;
    case InputEventKind::KeyRelease:
      if (!Valid(e.key) || !keyHeld_[Index(e.key)]) return;
      keyUp_[Index(e.key)] = true;
      keyHeld_[Index(e.key)] = false;
      return;
    case InputEventKind::Text:
      if (!IsTypedCharacter(e.character) || typedCount_ == typed_.size()) return;
      typed_[typedCount_++] = e.character;
      return;
  }
}

void InputModule::OnInput() {
  // Only the edges and per-frame amounts are reset; position, held and pressOnUI carry over
  // between frames.
  pointer_.down = pointer_.up = pointer_.moved = false;
  pointer_.scroll = {};
  keyDown_.reset();
  keyUp_.reset();
  typedCount_ = 0;
  if (replay_) {
    std::int64_t frame = Engine::current() ? Engine::current()->frameCount() : 0;
    // Replayed events go through Push behind those already queued, so the same merging, clipping
    // and capacity apply.
    replay_->TakeUpTo(frame, [this](const InputEvent& e) { Push(e); });
  }
  // The router may push nothing back, but copy the count first anyway: a router that
  // queued an event would otherwise be applied in the same pass it was raised in.
  std::size_t n = count_;
  for (std::size_t i = 0; i < n; ++i) Apply(queue_[i]);
  std::size_t rest = count_ - n;
  // Moves events queued during the pass to the front for the next frame: with n = 3 and count_ =
  // 5, slots 3 and 4 go to 0 and 1.
  for (std::size_t i = 0; i < rest; ++i) queue_[i] = queue_[n + i];
  count_ = rest;
  warnedDrop_ = false;
}

namespace Input {

InputModule* module() {
  Engine* e = Engine::current();
  return e ? e->findModule<InputModule>() : nullptr;
}

bool GetPointerDown() {
  auto* m = module();
  return m && m->pointer().down && !m->pointer().pressOnUI;
}
// Still filtered on the release frame, because pressOnUI outlasts the press.
bool GetPointerUp() {
  auto* m = module();
  return m && m->pointer().up && !m->pointer().pressOnUI;
}
bool GetPointer() {
  auto* m = module();
  return m && m->pointer().held && !m->pointer().pressOnUI;
}
Vector2 pointerPosition() {
  auto* m = module();
  return m ? m->pointer().position : Vector2();
}
bool pointerOverUI() {
  auto* m = module();
  return m && m->pointer().pressOnUI;
}
PointerState raw() {
  auto* m = module();
  return m ? m->pointer() : PointerState{};
}
bool GetKeyDown(Key key) {
  auto* m = module();
  return m && m->keyDown(key);
}
bool GetKey(Key key) {
  auto* m = module();
  return m && m->keyHeld(key);
}
bool GetKeyUp(Key key) {
  auto* m = module();
  return m && m->keyUp(key);
}
bool GetBackKeyDown() { return GetKeyDown(Key::Escape); }
std::u32string_view typedText() {
  auto* m = module();
  return m ? m->typed() : std::u32string_view();
}

}  // namespace Input

}  // namespace ss
