/*
 * Builds and runs a colour picker made of a saturation/value square, a hue bar, a swatch and a hex
 * field. Drags go through PartPoint and Pick to Apply, which derives the colour from hue,
 * saturation and value; submitted text goes through SubmitHex to SetColor, which derives those
 * three from the colour. Both end in Show, which redraws the parts from the stored state, and then
 * raise onValueChanged if the colour differs. Hue is stored beside the colour because black and
 * greys cannot carry one.
 */
#include "platform/ui/ColorPicker.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UiBuild.h"

namespace ss {
namespace {

constexpr int kSquarePixels = 64;
constexpr int kBarPixels = 96;

// NaN and both infinities become 0, so positive infinity does not clamp to 1.
float Clamp01(float x) { return std::clamp(std::isfinite(x) ? x : 0.0f, 0.0f, 1.0f); }

}  // namespace

Color ColorPicker::SquareColor(float hue, float u, float v) { return Color::HSVToRGB(hue, Clamp01(u), Clamp01(v)); }

// Hue 1 is the same red as hue 0; folding it keeps the stored hue below 1.
float ColorPicker::BarHue(float t) {
  const float h = Clamp01(t);
  return h >= 1.0f ? 0.0f : h;
}

// Everything is placed from the root's centre. For size 100 the bar is 20 wide, the gap 6 and the
// row 22 high, so the root is 126 × 128; the square spans x from -63 to 37 and the bar from 43 to
// 63.
ColorPicker* ColorPicker::Create(const std::string& name, GameObject* parent, float size) {
  const float barWidth = size * 0.2f, gap = size * 0.06f, row = size * 0.22f;
  const float width = size + gap + barWidth;
  RectTransform* root = ui::CreateRect(name, parent, {width, size + gap + row});
  GameObject* go = root->gameObject();
  auto* picker = go->AddComponent<ColorPicker>();
  const float top = (size + gap + row) * 0.5f;
  Image* square = ui::CreateImage("square", go, Color::white(), {size, size}, {-width * 0.5f + size * 0.5f, top - size * 0.5f});
  Image* bar = ui::CreateImage("hueBar", go, Color::white(), {barWidth, size}, {width * 0.5f - barWidth * 0.5f, top - size * 0.5f});
  // The bar's spectrum never changes: painted once, bottom red up through the hues.
  auto hues = std::make_shared<Texture2D>(1, kBarPixels);
  // Samples at texel centres, with row 0 holding the highest hue: about 0.995 there and 0.005 in
  // row 95.
  for (int y = 0; y < kBarPixels; ++y)
    hues->SetPixel(0, y, Color::HSVToRGB(BarHue(1.0f - (static_cast<float>(y) + 0.5f) / kBarPixels), 1, 1));
  bar->sprite = Sprite::Create(hues);
  Image* squareMarker = ui::CreateImage("squareMarker", square->gameObject(), Color::white(), {size * 0.09f, size * 0.09f},
                                        {}, ImageShape::Circle);
  squareMarker->shadowColor = Color(0, 0, 0, 0.5f);
  squareMarker->shadowSoftness = 4;
  // The marker sits on top of the square and must not take the pointer from it.
  squareMarker->raycastTarget = false;
  Image* barMarker = ui::CreateImage("barMarker", bar->gameObject(), Color::white(), {barWidth * 1.2f, size * 0.025f});
  barMarker->shadowColor = Color(0, 0, 0, 0.5f);
  barMarker->shadowSoftness = 4;
  barMarker->raycastTarget = false;
  const float rowY = -top + row * 0.5f;
  Image* swatch = ui::CreateImage("swatch", go, Color::white(), {row * 1.6f, row}, {-width * 0.5f + row * 0.8f, rowY},
                                  ImageShape::RoundedRect, row * 0.25f);
  swatch->raycastTarget = false;
  // A soft edge, so a white or cream swatch still reads on a white card.
  swatch->shadowColor = Color(0, 0, 0, 0.3f);
  swatch->shadowSoftness = 6;
  Label* hex = ui::CreateLabel("hex", go, "#FFFFFF", row * 0.6f, Color::Hex("5A3E4B"), {width - row * 1.8f, row},
                               {row * 0.9f, rowY});
  picker->square = square;
  picker->bar = bar;
  picker->squareMarker = squareMarker;
  picker->barMarker = barMarker;
  picker->swatch = swatch;
  picker->hexText = hex;
  hex->raycastTarget = true;
  auto* field = hex->gameObject()->AddComponent<TextField>();
  field->pressedScale = 1;
  field->label = hex;
  // Room for '#' and eight hex digits. The filter checks single characters only; whether the whole
  // text is a colour is decided in SubmitHex.
  field->characterLimit = 9;
  field->accept = [](char32_t c) {
    return c == '#' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  };
  picker->hexField = field;
  // The parts are assigned only after AddComponent, so the picker has to be drawn here, once they
  // are all in place.
  picker->Show();
  return picker;
}

void ColorPicker::Awake() {
  // A copy shares the original's texture until it paints its own.
  squareTexture_.reset();
  Show();
}

void ColorPicker::Update() {
  // Polled rather than listened to: a copy of a picker keeps its own field's counts, where
  // a listener would still name the original.
  TextField* field = hexField.get();
  if (!field) return;
  // Submits are handled before ended edits: Show overwrites the text of an unfocused field, so
  // running it first would lose what was typed. Several submits between two updates count as one,
  // with the latest text.
  if (field->submits() != seenSubmits_) {
    seenSubmits_ = field->submits();
    SubmitHex(field->text());
  }
  if (field->endEdits() != seenEndEdits_) {
    seenEndEdits_ = field->endEdits();
    Show();
  }
}

// Text that does not parse leaves the colour alone, and Show puts the current hex back unless the
// field still has focus.
bool ColorPicker::SubmitHex(const std::string& text) {
  std::optional<Color> c = Color::FromHex(text);
  if (!c) {
    Show();
    return false;
  }
  // Six digits keep the alpha shown; eight give their own.
  const std::size_t digits = text.size() - (!text.empty() && text[0] == '#' ? 1 : 0);
  SetColor(digits == 6 ? c->WithAlpha(color_.a) : *c);
  return true;
}

void ColorPicker::PaintSquare() {
  Image* img = square.get();
  if (!img) return;
  // A copy of a picker gets its own texture, so two pickers never paint each other's square.
  if (!squareTexture_ || !img->sprite || img->sprite->texture() != squareTexture_) {
    squareTexture_ = std::make_shared<Texture2D>(kSquarePixels, kSquarePixels);
    img->sprite = Sprite::Create(squareTexture_);
  }
  // Saturation grows with x and value falls with y: column 63 of row 0 is the pure hue, column 0
  // of row 0 is white, and row 63 is black.
  for (int y = 0; y < kSquarePixels; ++y)
    for (int x = 0; x < kSquarePixels; ++x)
      squareTexture_->SetPixel(x, y,
                               SquareColor(h_, static_cast<float>(x) / (kSquarePixels - 1),
                                           1.0f - static_cast<float>(y) / (kSquarePixels - 1)));
  squareTexture_->MarkChanged();
}

void ColorPicker::Show() {
  PaintSquare();
  if (Image* m = squareMarker.get(); m && square.get())
    if (RectTransform* rt = RectOf(m->gameObject()); rt) {
      const Vector2 sz = RectOf(square->gameObject())->sizeDelta;
      // Offsets run from the square's centre: on a 100-wide square, saturation 0.75 puts the
      // marker at +25.
      rt->SetAnchoredPosition({(s_ - 0.5f) * sz.x, (v_ - 0.5f) * sz.y});
      // Light on dark, dark on light, so the ring is always seen.
      m->color = v_ > 0.6f && s_ < 0.5f ? Color::Hex("5A3E4B") : Color::white();
    }
  if (Image* m = barMarker.get(); m && bar.get())
    if (RectTransform* rt = RectOf(m->gameObject()); rt)
      rt->SetAnchoredPosition({0, (h_ - 0.5f) * RectOf(bar->gameObject())->sizeDelta.y});
  // The swatch is drawn opaque even when the colour has a lower alpha.
  if (Image* sw = swatch.get()) sw->color = color_.WithAlpha(1);
  // Not while the text is being edited: the typing is shown there.
  TextField* field = hexField.get();
  if (field && !field->focused()) field->SetText("#" + color_.ToHexRGB());
  else if (!field)
    if (Label* l = hexText.get()) l->SetText("#" + color_.ToHexRGB());
}

// Stores the three components as given instead of reading them back from the colour, so dragging
// value down to 0 and up again keeps the hue. Changing the hue while the colour is black moves the
// marker but raises no event, since the colour stays equal.
void ColorPicker::Apply(float h, float s, float v, bool redrawSquare) {
  const bool hueChanged = h != h_;
  h_ = h, s_ = s, v_ = v;
  const Color next = Color::HSVToRGB(h_, s_, v_, color_.a);
  const bool changed = next != color_;
  color_ = next;
  if (redrawSquare || hueChanged) PaintSquare();
  Show();
  if (changed) onValueChanged.Invoke(color_);
}

// Keeps c exactly as passed, without a round trip through HSV. Setting the same colour again
// refreshes the parts but raises no event.
void ColorPicker::SetColor(Color c) {
  float h = 0, s = 0, v = 0;
  Color::RGBToHSV(c, h, s, v);
  const bool changed = c != color_;
  h_ = h, s_ = s, v_ = v;
  color_ = c;
  Show();
  if (changed) onValueChanged.Invoke(color_);
}

// Gives the point as fractions of the part's rect, clamped so a drag beyond an edge sticks to it:
// with x from -50 and width 100, local 25 gives 0.75 and local 80 gives 1. Returns false, leaving
// u and v alone, for no part, an unmappable point or an empty rect.
bool ColorPicker::PartPoint(Part part, Vector2 canvasPoint, float& u, float& v) const {
  Image* img = part == Part::Square ? square.get() : part == Part::Bar ? bar.get() : nullptr;
  RectTransform* rt = img ? RectOf(img->gameObject()) : nullptr;
  Vector2 local;
  if (!rt || !rt->CanvasToLocal(canvasPoint, local)) return false;
  const Rect& r = rt->rect();
  if (r.width <= 0 || r.height <= 0) return false;
  u = Clamp01((local.x - r.x) / r.width);
  v = Clamp01((local.y - r.y) / r.height);
  return true;
}

void ColorPicker::Pick(Vector2 p) {
  float u = 0, v = 0;
  if (!PartPoint(dragging_, p, u, v)) return;
  // The square sets saturation and value and keeps the hue; the bar does the reverse.
  if (dragging_ == Part::Square) Apply(h_, u, v, false);
  else Apply(BarHue(v), s_, v_, false);
}

void ColorPicker::OnBeginDrag(Vector2 start) {
  dragging_ = Part::None;
  // The part under the press takes the drag; a press between them picks nothing.
  for (Part part : {Part::Square, Part::Bar}) {
    Image* img = part == Part::Square ? square.get() : bar.get();
    if (img && RectOf(img->gameObject()) && RectOf(img->gameObject())->ContainsCanvasPoint(start)) dragging_ = part;
  }
  // Picks at once, so the press point counts before any movement.
  if (dragging_ != Part::None) Pick(start);
}

void ColorPicker::OnDrag(Vector2 position) {
  // The part chosen at the start keeps the drag, even when the pointer crosses onto the other one.
  if (dragging_ != Part::None) Pick(position);
}

void ColorPicker::OnEndDrag(Vector2 position, Vector2) {
  if (dragging_ != Part::None) Pick(position);
  // Cleared only after the last Pick, which reads dragging_ to know its part.
  dragging_ = Part::None;
}

}  // namespace ss
