// `<color=…>` markup: hex and named colours, nesting, and text that only looks like a tag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/RichText.h"
#include "platform/text/Utf8.h"

namespace ss {
namespace {

// One character of the expected output: its text and its colour ("" = the label's own).
struct Want {
  std::string ch;
  std::string color;  // RRGGBBAA
};

struct Case {
  const char* name;
  std::string input;
  // Handed to Parse as is; when false, a tag comes out as ordinary characters, one entry each.
  bool markup;
  std::vector<Want> want;
};

// Runs each input through Parse and compares the result character by character. Tags that are
// understood leave no entry of their own, so "<color=yellow>1</color>2" must give just two: a
// tinted 1 and an untinted 2. A tag that can't be read must come out whole, which is why the bad
// hex case expects sixteen entries.
TEST(RichText, ParsesColourTags) {
  const std::vector<Case> cases = {
      {"plain", "ab", true, {{"a", ""}, {"b", ""}}},
      {"hex span", "<color=#FF0000>红</color>色", true, {{"红", "FF0000FF"}, {"色", ""}}},
      {"hex with alpha", "<color=#00FF0080>x</color>", true, {{"x", "00FF0080"}}},
      {"named", "<color=yellow>1</color>2", true, {{"1", "FFEB04FF"}, {"2", ""}}},
      {"nested restores outer",
       "<color=red>a<color=#0000FF>b</color>c</color>d",
       true,
       {{"a", "FF0000FF"}, {"b", "0000FFFF"}, {"c", "FF0000FF"}, {"d", ""}}},
      {"unclosed runs to the end", "<color=blue>钻石", true, {{"钻", "0000FFFF"}, {"石", "0000FFFF"}}},
      {"bad hex stays visible", "<color=#GG0000>x", true,
       {{"<", ""}, {"c", ""}, {"o", ""}, {"l", ""}, {"o", ""}, {"r", ""}, {"=", ""}, {"#", ""}, {"G", ""},
        {"G", ""}, {"0", ""}, {"0", ""}, {"0", ""}, {"0", ""}, {">", ""}, {"x", ""}}},
      {"unknown name stays visible", "<color=sky>", true,
       {{"<", ""}, {"c", ""}, {"o", ""}, {"l", ""}, {"o", ""}, {"r", ""}, {"=", ""}, {"s", ""}, {"k", ""},
        {"y", ""}, {">", ""}}},
      {"less-than is text", "1<2", true, {{"1", ""}, {"<", ""}, {"2", ""}}},
      {"stray close is dropped", "a</color>b", true, {{"a", ""}, {"b", ""}}},
      {"markup off", "<color=red>a", false,
       {{"<", ""}, {"c", ""}, {"o", ""}, {"l", ""}, {"o", ""}, {"r", ""}, {"=", ""}, {"r", ""}, {"e", ""},
        {"d", ""}, {">", ""}, {"a", ""}}},
  };
  // Shared by all cases, so Parse must replace what the previous case left; if it appended, the
  // size check would fail from the second case on.
  std::vector<StyledChar> out;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RichText::Parse(c.input, c.markup, out);
    // Must stop the test on a mismatch, since the loop indexes c.want by positions in out.
    ASSERT_EQ(out.size(), c.want.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
      std::string ch;
      // The code point is encoded back to UTF-8 so it can be compared with the literal, which
      // takes several bytes for a character such as 红.
      AppendUtf8(ch, out[i].cp);
      EXPECT_EQ(ch, c.want[i].ch) << "at " << i;
      // Without a tint only the flag is checked, not the colour stored beside it.
      if (c.want[i].color.empty()) {
        EXPECT_FALSE(out[i].tinted) << "at " << i;
      } else {
        EXPECT_TRUE(out[i].tinted) << "at " << i;
        // Eight digits are compared, so a six-digit tag must come out opaque: #FF0000 gives
        // FF0000FF.
        EXPECT_EQ(out[i].color.ToHex(), c.want[i].color) << "at " << i;
      }
    }
  }
}

TEST(RichText, StripKeepsOnlyTheText) {
  EXPECT_EQ(RichText::Strip("钻石 +<color=#FFC93C>120</color>"), "钻石 +120");
}

TEST(RichText, MalformedUtf8BecomesReplacementMarks) {
  std::vector<StyledChar> out;
  // The "b" is joined on separately because it is a hex digit and would otherwise be read as part
  // of the \x85 escape.
  RichText::Parse(std::string("a\xE5\x85") + "b", true, out);  // a truncated three-byte sequence
  // Each of the two stray bytes gives its own mark, and the b after them is kept: 1 + 2 + 1 = 4.
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0].cp, U'a');
  EXPECT_EQ(out[1].cp, kReplacementChar);
  EXPECT_EQ(out[2].cp, kReplacementChar);
  EXPECT_EQ(out[3].cp, U'b');
}

}  // namespace
}  // namespace ss
