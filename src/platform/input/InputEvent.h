#pragma once
// One pointer or key event, as the shells and the replay queue them. Pointer positions
// are in reference pixels: 1080 × 1920, origin at the top left, y down. A scroll is the
// mouse wheel (or a touchpad's two-finger swipe) turned over `position`, in notches.
#include <cstdint>

#include "platform/input/Key.h"
#include "platform/math/Vector.h"

namespace ss {

inline constexpr float kReferenceWidth = 1080.0f;
inline constexpr float kReferenceHeight = 1920.0f;

enum class InputEventKind : std::uint8_t {
  PointerDown,
  PointerUp,
  PointerMove,
  KeyPress,
  KeyRelease,
  PointerScroll,
  Text
};

// Scroll notches beyond this (either way, per event) are clipped: one wheel notch is 1,
// and no device reports a hundred between two frames.
inline constexpr float kMaxScrollNotches = 100.0f;

struct InputEvent {
  InputEventKind kind = InputEventKind::PointerMove;
  Vector2 position;     // pointer events
  Key key = Key::None;  // key events
  // PointerScroll: notches turned; y > 0 is the wheel rolled towards the player (the
  // page goes down: a list brings its later items into view), x > 0 to the right.
  Vector2 scroll;
  // Text: the character typed, a printable code point (see IsTypedCharacter).
  char32_t character = 0;

  bool isPointer() const {
    return kind == InputEventKind::PointerDown || kind == InputEventKind::PointerUp ||
           kind == InputEventKind::PointerMove || kind == InputEventKind::PointerScroll;
  }
};

// A character a text event may carry: printable, not a control character, not a
// surrogate, within Unicode. Shells drop the others (the Enter and Backspace keys arrive
// as keys).
constexpr bool IsTypedCharacter(char32_t c) {
  return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) && !(c >= 0xD800 && c <= 0xDFFF) && c <= 0x10FFFF;
}

// Maps a position on a surface of `width` × `height` pixels (origin top left) into
// reference pixels. The reference frame is fitted whole and centred (the UI is laid out
// at 1080 × 1920 and scaled uniformly), so on a surface wider or taller than 9:16 the
// margins map outside [0, 1080] × [0, 1920].
Vector2 SurfaceToReference(float x, float y, float width, float height);

}  // namespace ss
