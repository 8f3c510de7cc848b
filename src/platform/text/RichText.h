#pragma once
// `<color=…>` markup of labels: `<color=#RRGGBB>`, `<color=#RRGGBBAA>` or a colour name
// (`<color=red>`), closed by `</color>`, nestable. A tag that does not parse is kept as
// visible text, so a typo shows up on screen instead of silently eating characters.
#include <string_view>
#include <vector>

#include "platform/math/Color.h"

namespace ss {

struct StyledChar {
  char32_t cp = 0;
  // Colour from the innermost open tag; `tinted` false = the label's own colour.
  Color color;
  bool tinted = false;
};

class RichText {
 public:
  // Appends the characters of `text` to `out` (cleared first). With `markup` false every
  // character is literal.
  static void Parse(std::string_view text, bool markup, std::vector<StyledChar>& out);
  // Named colours accepted by `<color=name>` (lower case).
  static bool NamedColor(std::string_view name, Color& out);
  // The text with the tags removed (for logs and tests).
  static std::string Strip(std::string_view text);
};

}  // namespace ss
