#pragma once
// Tween shortcuts for UI elements: colour and alpha of images and labels, the alpha of
// opacity groups (panels close with a fade), and the fill amount of images (bars and
// rings). Each tween targets its component, so it dies silently with it.
#include "platform/tween/Tweens.h"

namespace ss {
class Graphic;
class Image;
class Label;
class OpacityGroup;
}  // namespace ss

namespace ss::Tweens {

// Overloads per widget type: an exact match is needed to win over the generic widget
// template, which wants a color() getter that UI graphics (a public colour) do not have.
Tween ColorTo(Graphic& graphic, Color end, float duration);
Tween ColorTo(Image& image, Color end, float duration);
Tween ColorTo(Label& label, Color end, float duration);
// Only the alpha moves; a colour tween beside it is not undone.
Tween FadeTo(Graphic& graphic, float alpha, float duration);
Tween FadeTo(Image& image, float alpha, float duration);
Tween FadeTo(Label& label, float alpha, float duration);
Tween FadeTo(OpacityGroup& group, float alpha, float duration);
Tween FillTo(Image& image, float amount, float duration);

}  // namespace ss::Tweens
