#pragma once
// A text label: size, colour, alignment, wrapping and `<color=…>` markup, drawn from the
// font's shared glyph atlas. The layout is redone only when the text, the settings, the
// rect's size, the on-screen pixel size or the atlas change; otherwise a frame only
// submits the glyph quads it kept.
#include <string>
#include <vector>

#include "platform/text/Font.h"
#include "platform/text/TextLayout.h"
#include "platform/ui/Graphic.h"

namespace ss {

class Label final : public Graphic {
  SS_COMPONENT(Label)

 public:
  float fontSize = 40;
  TextAlign align = TextAlign::MiddleCenter;
  bool wrap = true;
  bool richText = true;
  float lineSpacing = 1.0f;
  // Null = the game's UI font.
  FontPtr font;
  // Drop shadow (clear = none); offset in canvas units, y up.
  Color shadowColor = Color::clear();
  Vector2 shadowOffset{0, -4};

  Label() { raycastTarget = false; }

  const std::string& text() const { return text_; }
  void SetText(std::string text);

  // Native size: the unwrapped width and the height of the text as it would lay out.
  float preferredWidth();
  float preferredHeight();
  // Sizes the rect to the text (point anchors), for labels that hug their text.
  void SetNativeSize();
  // The layout as last computed (tests, measuring).
  const TextLayout& layout() const { return layout_; }
  int layoutCount() const { return layoutCount_; }

  void Draw(const RectTransform& rect, const UiPaint& paint) override;

 protected:
  bool LookChanged() override;

 private:
  // Everything Draw reads besides the rect and the paint, compared bit for bit.
  struct Look {
    const void* objects[2];  // the font given, the atlas's texture
    std::uint64_t counts[2];  // the text's version, the atlas's generation
    float values[16];
  };
  struct GlyphQuad {
    Rect rect;  // local units, y up
    Rect uv;
    Color color;
    bool tinted;
  };
  const Font* ResolveFont();
  // Lays out again if anything it depends on changed; true when it did.
  bool EnsureLayout(Vector2 rectSize, Vector2 rectOrigin);
  void BuildQuads(int pixelSize);

  std::string text_;
  TextLayout layout_;
  std::vector<GlyphQuad> quads_;
  // What the kept layout and quads were made from.
  TextSettings laidSettings_{};
  Vector2 laidSize_{-1, -1}, laidOrigin_;
  const Font* laidFont_ = nullptr;
  bool textChanged_ = true;
  int quadPixelSize_ = 0;
  std::uint32_t quadGeneration_ = 0;
  bool quadsStale_ = true;
  int layoutCount_ = 0;
  FontPtr resolved_;
  std::uint64_t textVersion_ = 0;
  Look look_{};
};

}  // namespace ss
