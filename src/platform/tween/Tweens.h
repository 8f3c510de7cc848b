#pragma once
// Making tweens. Every factory returns a playing tween (see TweenManager.h for when it
// first advances and when start values are read). Transform tweens target the
// transform's object, so they die silently with it and Tweens::Kill(object) finds them.
//
// Any value with a getter and a setter can be tweened: float, Vector2, Vector3, Color or
// Quaternion. Pass a target with SetTarget when the getter or setter touches an object
// that can be destroyed:
//   Tweens::To([img] { return img->fillAmount(); }, [img](float f) { img->SetFillAmount(f); }, 1.0f, 0.25f)
//       .SetEase(Ease::Linear).SetTarget(img);
// Widgets with color() / SetColor(Color) get ColorTo(widget, …) and FadeTo(widget, …) for free.
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "platform/tween/TweenHandle.h"

namespace ss {

namespace detail {
template <class T>
Tween MakeTween(std::function<T()> getter, std::function<void(T)> setter, T end, float duration);
extern template Tween MakeTween<float>(std::function<float()>, std::function<void(float)>, float, float);
extern template Tween MakeTween<Vector2>(std::function<Vector2()>, std::function<void(Vector2)>, Vector2, float);
extern template Tween MakeTween<Vector3>(std::function<Vector3()>, std::function<void(Vector3)>, Vector3, float);
extern template Tween MakeTween<Color>(std::function<Color()>, std::function<void(Color)>, Color, float);
extern template Tween MakeTween<Quaternion>(std::function<Quaternion()>, std::function<void(Quaternion)>,
                                            Quaternion, float);
template <class T>
inline constexpr bool kTweenable = std::is_same_v<T, float> || std::is_same_v<T, Vector2> ||
                                   std::is_same_v<T, Vector3> || std::is_same_v<T, Color> ||
                                   std::is_same_v<T, Quaternion>;
template <class T>
const Object* AsTarget(T* p) {
  if constexpr (std::is_base_of_v<Object, T>) {
    return p;
  } else {
    return nullptr;
  }
}
}  // namespace detail

namespace Tweens {

// Any value through getter and setter; the type follows the end value (1.0f, not 1).
// Quaternions take the shortest arc.
template <class T, class Getter, class Setter>
Tween To(Getter&& getter, Setter&& setter, T end, float duration) {
  static_assert(detail::kTweenable<T>, "tweenable values are float, Vector2, Vector3, Color and Quaternion");
  return detail::MakeTween<T>(std::function<T()>(std::forward<Getter>(getter)),
                              std::function<void(T)>(std::forward<Setter>(setter)), end, duration);
}

// Colours and their alpha through getter and setter (images, texts, materials, groups).
Tween ColorTo(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);
// Tweens only the alpha; the other channels are read fresh each frame, so a colour
// tween running beside it is not undone.
Tween FadeTo(std::function<Color()> getter, std::function<void(Color)> setter, float alpha, float duration);

// Shortcuts for anything with color() and SetColor(Color); an Object is also the target.
// Seam: the UI layer adds its image / text / opacity-group / fill shortcuts on top of
// these and To(), passing the widget component as target.
template <class W>
Tween ColorTo(W& widget, Color end, float duration) {
  W* w = &widget;
  return ColorTo([w] { return w->color(); }, [w](Color c) { w->SetColor(c); }, end, duration)
      .SetTarget(detail::AsTarget(w));
}
template <class W>
Tween FadeTo(W& widget, float alpha, float duration) {
  W* w = &widget;
  return FadeTo([w] { return w->color(); }, [w](Color c) { w->SetColor(c); }, alpha, duration)
      .SetTarget(detail::AsTarget(w));
}

// Positions: world, local, and a single axis of either (axis tweens on different axes
// run side by side without undoing each other).
Tween Move(Transform& t, Vector3 to, float duration);
Tween MoveLocal(Transform& t, Vector3 to, float duration);
Tween MoveX(Transform& t, float to, float duration);
Tween MoveY(Transform& t, float to, float duration);
Tween MoveZ(Transform& t, float to, float duration);
Tween MoveLocalX(Transform& t, float to, float duration);
Tween MoveLocalY(Transform& t, float to, float duration);
Tween MoveLocalZ(Transform& t, float to, float duration);

// Rotations to Euler angles in degrees. Shortest: the short way to that orientation.
// FullTurns: the angles themselves are tweened from the current Euler angles, so
// (0, 0, 5 × 360 + 30) really spins five turns and stops at 30.
Tween Rotate(Transform& t, Vector3 euler, float duration, RotateMode mode = RotateMode::Shortest);
Tween LocalRotate(Transform& t, Vector3 euler, float duration, RotateMode mode = RotateMode::Shortest);
Tween Rotate(Transform& t, Quaternion to, float duration);
Tween LocalRotate(Transform& t, Quaternion to, float duration);

// Local scale.
Tween Scale(Transform& t, Vector3 to, float duration);
Tween Scale(Transform& t, float to, float duration);

// Punches: the value swings around its start by `strength` with `vibrations` swings and
// returns exactly to the start. elasticity 1 swings as far past the start as towards the
// punch, 0 never past the start. Linear unless eased.
Tween PunchScale(Transform& t, Vector3 strength, float duration, int vibrations = 10, float elasticity = 1.0f);
Tween PunchPosition(Transform& t, Vector3 strength, float duration, int vibrations = 10, float elasticity = 1.0f);

// An empty sequence to build with Append / Join / Insert / intervals / callbacks, before
// the next tween step (an empty sequence completes at its first step).
Sequence NewSequence(const Object* target = nullptr);

// Kills the tweens that target `target` (and, for an object, those targeting its
// components). Returns how many.
int Kill(const Object* target, bool complete = false);
int Kill(const GameObject* target, bool complete = false);
int KillAll(bool complete = false);
// Completes the tweens of `target` (or its components). Returns how many.
int Complete(const Object* target);
// A playing tween targets this object or one of its components.
bool IsTweening(const Object* target);
// Top-level tweens and sequences still alive.
std::size_t ActiveCount();

}  // namespace Tweens
}  // namespace ss
