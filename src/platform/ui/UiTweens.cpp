/*
 * Builds tweens from getter and setter pairs that capture a raw pointer to the element. Each pair
 * must have that same element as the tween's target, because the target ends the tween with its
 * component before the pointer can go stale. Images and labels share the two Graphic builders,
 * while group alpha and image fill use the plain float tween.
 */
#include "platform/ui/UiTweens.h"

#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/OpacityGroup.h"

namespace ss::Tweens {

Tween ColorTo(Graphic& graphic, Color end, float duration) {
  Graphic* g = &graphic;
  return ColorTo([g] { return g->color; }, [g](Color c) { g->color = c; }, end, duration).SetTarget(g);
}

Tween FadeTo(Graphic& graphic, float alpha, float duration) {
  Graphic* g = &graphic;
  return FadeTo([g] { return g->color; }, [g](Color c) { g->color = c; }, alpha, duration).SetTarget(g);
}

// The cast picks the Graphic overload; without it the call would resolve to this same function and
// recurse.
Tween ColorTo(Image& image, Color end, float duration) { return ColorTo(static_cast<Graphic&>(image), end, duration); }
Tween ColorTo(Label& label, Color end, float duration) { return ColorTo(static_cast<Graphic&>(label), end, duration); }
Tween FadeTo(Image& image, float alpha, float duration) { return FadeTo(static_cast<Graphic&>(image), alpha, duration); }
Tween FadeTo(Label& label, float alpha, float duration) { return FadeTo(static_cast<Graphic&>(label), alpha, duration); }

Tween FadeTo(OpacityGroup& group, float alpha, float duration) {
  OpacityGroup* g = &group;
  return To([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, alpha, duration).SetTarget(g);
}

Tween FillTo(Image& image, float amount, float duration) {
  Image* i = &image;
  return To([i] { return i->fillAmount(); }, [i](float f) { i->SetFillAmount(f); }, amount, duration).SetTarget(i);
}

}  // namespace ss::Tweens
