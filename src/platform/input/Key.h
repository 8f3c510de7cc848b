#pragma once
// Keyboard keys by our own codes: printable keys are their upper-case ASCII code (so the
// desktop and browser key codes for letters, digits and space map straight across),
// named keys sit above 255.
#include <cstdint>
#include <string_view>

namespace ss {

enum class Key : std::uint16_t {
  None = 0,
  Space = 32,
  Digit0 = '0',
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
  A = 'A',
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Escape = 256,
  Enter,
  Tab,
  Backspace,
  Left,
  Right,
  Up,
  Down,
  Count  // one past the last code
};

inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

// "1", "a" / "A", "Space", "Escape" (or "Esc"), "Enter", "Tab", "Backspace", "Left", "Right",
// "Up", "Down"; Key::None for any other text.
Key KeyFromName(std::string_view name);
// A browser KeyboardEvent.code ("Digit1", "KeyA", "Numpad7", "Escape", "ArrowLeft",
// "Space", "Enter", "NumpadEnter" …), which names the physical key whatever the layout.
Key KeyFromDomCode(std::string_view code);
// The canonical name KeyFromName accepts ("A", "1", "Escape"); "None" for Key::None.
std::string_view KeyName(Key key);

}  // namespace ss
