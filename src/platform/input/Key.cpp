/*
 * Translates between key names and Key codes in both directions. Plain names and browser codes
 * come in as text and leave as a Key, with Key::None for anything unrecognised; KeyName goes the
 * other way. One table of named keys serves all three lookups, while letters and digits skip it
 * because their code is their upper-case ASCII character. Returned names are views into static
 * text, so they stay valid.
 */
#include "platform/input/Key.h"

#include <array>
#include <cctype>

namespace ss {
namespace {

struct NamedKey {
  std::string_view name;
  Key key;
};
constexpr std::array<NamedKey, 9> kNamed{{
    {"Space", Key::Space},
    {"Escape", Key::Escape},
    {"Enter", Key::Enter},
    {"Tab", Key::Tab},
    {"Backspace", Key::Backspace},
    {"Left", Key::Left},
    {"Right", Key::Right},
    {"Up", Key::Up},
    {"Down", Key::Down},
}};

// One static table of one-character names, so KeyName can hand out views into it.
constexpr std::string_view kPrintable = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

Key KeyFromName(std::string_view name) {
  if (name.size() == 1) {
    // The cast to unsigned char matters: toupper is undefined for negative char values. "a"
    // becomes 'A', 65, which is already the key's code.
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (c == ' ') return Key::Space;
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) return static_cast<Key>(c);
    return Key::None;
  }
  // An alias kept out of the table, so KeyName still answers "Escape".
  if (EqualsIgnoreCase(name, "Esc")) return Key::Escape;
  for (const auto& n : kNamed)
    if (EqualsIgnoreCase(name, n.name)) return n.key;
  return Key::None;
}

Key KeyFromDomCode(std::string_view code) {
  // Yields the one character after the prefix, or an empty view unless the length fits exactly:
  // "Digit1" gives "1", "NumpadEnter" gives nothing.
  auto suffix = [&](std::string_view prefix) -> std::string_view {
    return code.size() == prefix.size() + 1 && code.substr(0, prefix.size()) == prefix ? code.substr(prefix.size())
                                                                                       : std::string_view();
  };
  for (std::string_view prefix : {"Digit", "Numpad"}) {
    auto rest = suffix(prefix);
    if (!rest.empty() && rest[0] >= '0' && rest[0] <= '9') return static_cast<Key>(rest[0]);
  }
  if (auto rest = suffix("Key"); !rest.empty() && rest[0] >= 'A' && rest[0] <= 'Z') return static_cast<Key>(rest[0]);
  if (code == "NumpadEnter") return Key::Enter;
  if (code.substr(0, 5) == "Arrow") code.remove_prefix(5);
  // Named keys only: a single letter here would be a code no keyboard sends.
  if (code.size() < 2) return Key::None;
  for (const auto& n : kNamed)
    if (code == n.name) return n.key;
  return Key::None;
}

std::string_view KeyName(Key key) {
  auto code = static_cast<std::uint16_t>(key);
  if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z')) {
    auto at = kPrintable.find(static_cast<char>(code));
    return kPrintable.substr(at, 1);
  }
  for (const auto& n : kNamed)
    if (n.key == key) return n.name;
  return "None";
}

}  // namespace ss
