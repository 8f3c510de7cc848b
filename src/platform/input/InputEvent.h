#pragma once
// One pointer or key event, as the shells and the replay queue them. Pointer positions
// are in reference pixels: 1080 × 1920, origin at the top left, y down.
#include <cstdint>

#include "platform/input/Key.h"
#include "platform/math/Vector.h"

namespace ss {

inline constexpr float kReferenceWidth = 1080.0f;
inline constexpr float kReferenceHeight = 1920.0f;

enum class InputEventKind : std::uint8_t { PointerDown, PointerUp, PointerMove, KeyPress, KeyRelease };

struct InputEvent {
  InputEventKind kind = InputEventKind::PointerMove;
  Vector2 position;     // pointer events
  Key key = Key::None;  // key events

  bool isPointer() const {
    return kind == InputEventKind::PointerDown || kind == InputEventKind::PointerUp ||
           kind == InputEventKind::PointerMove;
  }
};

// Maps a position on a surface of `width` × `height` pixels (origin top left) into
// reference pixels. The reference frame is fitted whole and centred (the UI is laid out
// at 1080 × 1920 and scaled uniformly), so on a surface wider or taller than 9:16 the
// margins map outside [0, 1080] × [0, 1920].
Vector2 SurfaceToReference(float x, float y, float width, float height);

}  // namespace ss
