/*
 * Turns label text into decoded characters that each carry the colour in force. Parse walks the
 * bytes once: at a '<' it asks ReadTag for a colour tag, and whatever is not one goes through
 * DecodeUtf8 as ordinary text. Strip runs the same parse and encodes the characters again, so both
 * agree on what counts as a tag.
 */
#include "platform/text/RichText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "platform/text/Utf8.h"

namespace ss {

namespace {

struct Named {
  const char* name;
  Color color;
};

// The names designers use in labels; values as the common markup of game engines.
constexpr std::array<Named, 15> kNames = {{
    {"black", {0, 0, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"brown", {0.647f, 0.165f, 0.165f, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}},
    {"green", {0, 0.5f, 0, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"lime", {0, 1, 0, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"orange", {1, 0.647f, 0, 1}},
    {"purple", {0.5f, 0, 0.5f, 1}},
    {"red", {1, 0, 0, 1}},
    {"white", {1, 1, 1, 1}},
    {"yellow", {1, 0.922f, 0.016f, 1}},
    {"clear", {0, 0, 0, 0}},
}};

// Reads a tag starting at text[i] == '<'. Returns its length (0 = not a colour tag).
std::size_t ReadTag(std::string_view text, std::size_t i, bool& closing, Color& color) {
  // The tag ends at the first '>', wherever it is; without one the '<' is plain text.
  std::size_t end = text.find('>', i);
  if (end == std::string_view::npos) return 0;
  std::string_view body = text.substr(i + 1, end - i - 1);
  if (body == "/color") {
    closing = true;
    return end - i + 1;
  }
  constexpr std::string_view kOpen = "color=";
  // The <= also rejects a tag with nothing after the equals sign.
  if (body.size() <= kOpen.size() || body.substr(0, kOpen.size()) != kOpen) return 0;
  std::string_view value = body.substr(kOpen.size());
  // Quotes come off only as a matching pair; the size check keeps a lone quote from counting as
  // both ends.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  if (!value.empty() && value.front() == '#') {
    std::string_view hex = value.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return 0;
    auto parsed = Color::FromHex(hex);
    if (!parsed) return 0;
    color = *parsed;
  } else if (!RichText::NamedColor(value, color)) {
    return 0;
  }
  closing = false;
  // Counts both brackets: <color=red> at i = 0 has its '>' at 10 and returns 11.
  return end - i + 1;
}

}  // namespace

// Exact, case-sensitive match; out is left untouched when the name is unknown.
bool RichText::NamedColor(std::string_view name, Color& out) {
  for (const auto& n : kNames)
    if (name == n.name) {
      out = n.color;
      return true;
    }
  return false;
}

void RichText::Parse(std::string_view text, bool markup, std::vector<StyledChar>& out) {
  out.clear();
  // Open colours, innermost last; a small fixed stack keeps parsing allocation-free.
  std::array<Color, 8> stack{};
  std::size_t depth = 0, overflow = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (markup && text[i] == '<') {
      bool closing = false;
      Color c;
      if (std::size_t len = ReadTag(text, i, closing, c)) {
        if (closing) {
          // Tags beyond the eighth level are only counted, and their text keeps the eighth colour.
          // Closing tags use up that count first, so the outer colours still end at their own
          // tags. A closing tag with nothing open is dropped.
          if (overflow > 0) --overflow;
          else if (depth > 0) --depth;
        } else if (depth < stack.size()) {
          stack[depth++] = c;
        } else {
          ++overflow;
        }
        i += len;
        continue;
      }
    }
    StyledChar sc;
    // Moves i forward by at least one byte, which keeps the loop going to its end.
    sc.cp = DecodeUtf8(text, i);
    if (depth > 0) {
      sc.color = stack[depth - 1];
      sc.tinted = true;
    }
    out.push_back(sc);
  }
}

std::string RichText::Strip(std::string_view text) {
  std::vector<StyledChar> chars;
  Parse(text, true, chars);
  std::string out;
  for (const auto& c : chars) AppendUtf8(out, c.cp);
  return out;
}

}  // namespace ss
