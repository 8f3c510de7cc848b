#pragma once
// A colour picker: a saturation–value square beside a vertical hue bar, a swatch and the
// colour's hex text. A drag on the square picks saturation (left to right) and value
// (bottom to top); a drag on the bar picks the hue (bottom red through the spectrum to
// red at the top). A press on the hex text edits it: typed hex digits and Enter set the
// colour, a text that is no colour goes back to the one shown. The drag stays with the part it began on, clamped to it, so sliding
// off the edge keeps the extreme. `onValueChanged` fires live while dragging, and from
// SetColor, whenever the colour differs from the one shown.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Color.h"
#include "platform/render/Texture.h"
#include "platform/ui/UiEvent.h"
#include "platform/ui/UiPointer.h"

namespace ss {

class GameObject;
class Image;
class Label;
class RectTransform;
class TextField;

class ColorPicker final : public Component, public DragHandler {
  SS_COMPONENT(ColorPicker)

 public:
  UiEvent<Color> onValueChanged;

  Ref<Image> square, bar, squareMarker, barMarker, swatch;
  Ref<Label> hexText;
  Ref<TextField> hexField;

  Color color() const { return color_; }
  // Shows `c` (alpha kept); reports it when it differs from the colour shown.
  void SetColor(Color c);
  // "RRGGBB" or "RRGGBBAA", with or without '#': the colour (alpha as shown unless given);
  // false, and the shown colour's text back, for anything else.
  bool SubmitHex(const std::string& text);

  // The square's colour at (u, v) in [0, 1]² for `hue` in [0, 1): saturation u, value v.
  static Color SquareColor(float hue, float u, float v);
  // The hue at height t in [0, 1] of the bar (t = 1 wraps to red, as 0).
  static float BarHue(float t);

  // Builds a picker of `size` under `parent`: the square takes the height on the left,
  // the bar a fifth of it on the right, the swatch and hex text under them.
  static ColorPicker* Create(const std::string& name, GameObject* parent, float size);

  DragAxes dragAxes() const override { return DragAxes::Both; }
  // Any motion is a pick: the picker owns its drags.
  float dragThreshold() const override { return 0.5f; }
  void OnBeginDrag(Vector2 start) override;
  void OnDrag(Vector2 position) override;
  void OnEndDrag(Vector2 position, Vector2 velocity) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  enum class Part { None, Square, Bar };
  // Where a canvas point falls on `part`, as (0..1, 0..1) clamped; false when unknown.
  bool PartPoint(Part part, Vector2 canvasPoint, float& u, float& v) const;
  void Pick(Vector2 canvasPoint);
  void Apply(float h, float s, float v, bool redrawSquare);
  void Show();
  void PaintSquare();

  float h_ = 0, s_ = 0, v_ = 1;
  Color color_ = Color::white();
  Part dragging_ = Part::None;
  int seenSubmits_ = 0, seenEndEdits_ = 0;
  // Repainted in place when the hue changes: one texture for the picker's life.
  std::shared_ptr<Texture2D> squareTexture_;
};

}  // namespace ss
