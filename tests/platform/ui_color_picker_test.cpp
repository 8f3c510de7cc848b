// The colour picker: a drag on the square picks saturation and value, on the bar the hue;
// the drag stays with the part it began on and clamps to it; changes are reported live
// and only when the colour differs from the one shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/ColorPicker.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "ui_fixture.h"

namespace ss::test {
namespace {

class UiColorPicker : public UiTest {
 protected:
  void SetUp() override {
    Canvas* canvas = ui::CreateCanvas("canvas");
    picker_ = ColorPicker::Create("picker", canvas->gameObject(), 400);
    picker_->onValueChanged.AddListener([this](Color c) { reports_.push_back(c.ToHexRGB()); });
    Frame();
    Draw();  // laid out, so the parts' places are known
  }
  // A point of a part in reference pixels: (u, v) in its own unit square, v up.
  Vector2 At(const char* part, float u, float v) {
    Image* img = std::string(part) == "square" ? picker_->square.get() : picker_->bar.get();
    const Rect r = ui().ReferenceBounds(*RectOf(img->gameObject()));
    return {r.x + r.width * u, r.y + r.height * (1 - v)};
  }
  void Drag(Vector2 from, Vector2 to) {
    Press(from);
    MoveTo({(from.x + to.x) * 0.5f, (from.y + to.y) * 0.5f});
    MoveTo(to);
    Release(to);
  }
  ColorPicker* picker_ = nullptr;
  std::vector<std::string> reports_;
};

TEST_F(UiColorPicker, DragsPickTheColourUnderThePointer) {
  struct Step {
    const char* part;
    float u0, v0, u1, v1;  // from and to, in the part's unit square (may lie outside)
    const char* want;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"square top right is the hue at full strength", {{"square", 0.2f, 0.2f, 1, 1, "FF0000"}}},
      {"square bottom is black", {{"square", 0.5f, 0.5f, 0.7f, 0, "000000"}}},
      {"square left edge is grey by value", {{"square", 0.5f, 0.5f, 0, 0.5f, "808080"}}},
      {"past the corner clamps", {{"square", 0.5f, 0.5f, 1.6f, 1.7f, "FF0000"}}},
      {"bar at a third is green",
       {{"square", 0.5f, 0.5f, 1, 1, "FF0000"}, {"bar", 0.5f, 0.1f, 0.5f, 1.0f / 3, "00FF00"}}},
      {"bar at two thirds is blue, then the square desaturates it",
       {{"square", 0.5f, 0.5f, 1, 1, "FF0000"},
        {"bar", 0.5f, 0.5f, 0.5f, 2.0f / 3, "0000FF"},
        {"square", 0.9f, 0.9f, 0.5f, 1, "8080FF"}}},
      {"a drag begun on the bar stays with it over the square",
       {{"square", 0.5f, 0.5f, 1, 1, "FF0000"}, {"bar", 0.5f, 0.5f, -2.0f, 1.0f / 3, "00FF00"}}},
  };
  for (const Case& c : cases) {
    picker_->SetColor(Color::white());
    Frame();
    for (const Step& s : c.steps) {
      Drag(At(s.part, s.u0, s.v0), At(s.part, s.u1, s.v1));
      EXPECT_EQ(picker_->color().ToHexRGB(), s.want) << c.name;
    }
  }
}

TEST_F(UiColorPicker, ReportsLiveWhileDraggingAndOnlyOnAChange) {
  picker_->SetColor(Color::white());
  reports_.clear();
  picker_->SetColor(Color::white());
  EXPECT_TRUE(reports_.empty()) << "the colour shown is no change";
  picker_->SetColor(Color::Hex("336699"));
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_.back(), "336699");
  reports_.clear();
  Press(At("square", 0.1f, 0.1f));
  MoveTo(At("square", 0.5f, 0.5f));
  const std::size_t midway = reports_.size();
  EXPECT_GE(midway, 1u) << "a change is reported before the release";
  MoveTo(At("square", 1, 1));
  Release(At("square", 1, 1));
  EXPECT_GT(reports_.size(), midway);
  EXPECT_EQ(reports_.back(), picker_->color().ToHexRGB());
  EXPECT_EQ(picker_->hexText->text(), "#" + picker_->color().ToHexRGB());
}

TEST_F(UiColorPicker, APressBetweenThePartsPicksNothing) {
  picker_->SetColor(Color::Hex("336699"));
  reports_.clear();
  const Vector2 square = At("square", 1, 0.5f), bar = At("bar", 0, 0.5f);
  const Vector2 gap{(square.x + bar.x) * 0.5f, square.y};
  Drag(gap, At("square", 0.5f, 0.5f));
  EXPECT_TRUE(reports_.empty());
  EXPECT_EQ(picker_->color().ToHexRGB(), "336699");
}

TEST_F(UiColorPicker, TheHexTextTakesTypedColours) {
  struct Case {
    const char* typed;
    int backspaces;  // pressed after typing
    const char* shown;  // the field's text before Enter
    const char* want;   // the colour after Enter
  };
  const Case cases[] = {
      {"ff8800", 0, "ff8800", "FF8800"},
      {"#00aa33", 0, "#00aa33", "00AA33"},
      {"12zq34ab", 0, "1234ab", "1234AB"},     // letters past f are not taken
      {"123456789abc", 0, "123456789", "336699"},  // nine characters at most, and nine digits are no colour
      {"abcdef0", 1, "abcdef", "ABCDEF"},
      {"12345", 0, "12345", "336699"},         // not a colour: the shown one stays
  };
  for (const Case& c : cases) {
    picker_->SetColor(Color::Hex("336699"));
    Frame();
    Draw();
    TextField* field = picker_->hexField.get();
    Click(ui().ReferenceBounds(*RectOf(field->gameObject())).center());
    ASSERT_TRUE(field->focused()) << c.typed;
    // Typing replaces nothing: the field starts from the shown text, cleared first.
    for (int i = 0; i < 8; ++i) {
      input().PushKey(Key::Backspace, true);
      input().PushKey(Key::Backspace, false);
      Frame();
    }
    for (const char* p = c.typed; *p; ++p) input().PushText(static_cast<char32_t>(*p));
    Frame();
    for (int i = 0; i < c.backspaces; ++i) {
      input().PushKey(Key::Backspace, true);
      input().PushKey(Key::Backspace, false);
      Frame();
    }
    EXPECT_EQ(field->text(), c.shown) << c.typed;
    input().PushKey(Key::Enter, true);
    input().PushKey(Key::Enter, false);
    Frame(2);
    EXPECT_FALSE(field->focused()) << c.typed;
    EXPECT_EQ(picker_->color().ToHexRGB(), c.want) << c.typed;
    EXPECT_EQ(field->text(), "#" + std::string(c.want)) << c.typed;
  }
}

TEST_F(UiColorPicker, APressElsewhereEndsTheEditWithoutAColour) {
  picker_->SetColor(Color::Hex("336699"));
  Frame();
  TextField* field = picker_->hexField.get();
  Click(ui().ReferenceBounds(*RectOf(field->gameObject())).center());
  ASSERT_TRUE(field->focused());
  input().PushText(U'0');
  Frame();
  Click({20, 20});
  Frame();
  EXPECT_FALSE(field->focused());
  EXPECT_EQ(picker_->color().ToHexRGB(), "336699");
  EXPECT_EQ(field->text(), "#336699");
}

}  // namespace
}  // namespace ss::test
