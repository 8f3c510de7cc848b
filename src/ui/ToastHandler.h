#pragma once
// One toast: a background sized to its text, fading out by itself and then gone. Its
// place in the stack is given by ToastManager.
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Vector.h"
#include "platform/tween/TweenHandle.h"

namespace ss {

class Image;
class Label;

class ToastHandler final : public Component {
  SS_COMPONENT(ToastHandler)

 public:
  // Set in the toast's template.
  Ref<Image> image;  // the background
  Ref<Label> text;

  // Seconds the background takes to fade out (then the toast is gone) and the text.
  static constexpr float kBackgroundFade = 3.0f;
  static constexpr float kTextFade = 5.0f;

  // The background's size for a text of `length` text units: 50 wide a unit up to ten,
  // one more line of 50 for every whole ten.
  static Vector2 BackgroundSize(int length);
  // Length in text units: UTF-16 code units, so a character outside the basic plane counts two.
  static int TextUnits(const std::string& str);

  // Shows `str` and starts fading; `callback` runs when the background has faded, just
  // before the toast is destroyed.
  void InitToast(const std::string& str, std::function<void()> callback);
  void FadeOut(std::function<void()> callback);
  // To `targetPos` background heights above the anchor over `speed` seconds (out-quad).
  void Move(float speed, int targetPos);

 private:
  Tween move_;
};

}  // namespace ss
