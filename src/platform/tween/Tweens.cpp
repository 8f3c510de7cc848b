/*
 * Turns a getter and a setter into a running tween and returns a handle to it. A factory creates a
 * Tweener in the TweenManager, which owns it, then fills in its fields and hands back only its id;
 * values are first read and written in a tween step. Transform factories capture a raw Transform
 * pointer and make the transform's game object the target, so the engine drops the tween once that
 * object is gone instead of calling through the pointer. Kill, Complete and the queries forward to
 * the same manager.
 */
#include "platform/tween/Tweens.h"

#include "platform/tween/SequenceCore.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweener.h"

namespace ss {
namespace detail {

// Create registers the tween as playing before its fields are set. That works because the getter
// is not called until the first tween step, which also leaves the caller time to chain settings on
// the handle.
template <class T>
Tween MakeTween(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
  auto* core = TweenManager::Get().Create<Tweener<T>>();
  core->getter = std::move(getter);
  core->setter = std::move(setter);
  core->endValue = end;
  // Negative and NaN durations fail the comparison and become 0, so the tween lands on its end
  // value at its first step.
  core->duration = duration > 0 ? duration : 0;
  return Tween(core->id);
}

// The template body is visible only here, so each tweenable type needs its instantiation in this
// list as well as the extern declaration in the header; without it, callers fail at link time.
template Tween MakeTween<float>(std::function<float()>, std::function<void(float)>, float, float);
template Tween MakeTween<Vector2>(std::function<Vector2()>, std::function<void(Vector2)>, Vector2, float);
template Tween MakeTween<Vector3>(std::function<Vector3()>, std::function<void(Vector3)>, Vector3, float);
template Tween MakeTween<Color>(std::function<Color()>, std::function<void(Color)>, Color, float);
template Tween MakeTween<Quaternion>(std::function<Quaternion()>, std::function<void(Quaternion)>, Quaternion,
                                     float);

}  // namespace detail

namespace Tweens {
namespace {

Tween OnTransform(Tween tween, Transform& t) { return tween.SetTarget(&t.gameObject()); }

// The setter rereads the whole position on every write and replaces one component. With the object
// at (2, 3, 0), an x tween writing 5 stores (5, 3, 0); if a y tween has since moved y to 4, it
// stores (5, 4, 0).
Tween Axis(Transform& t, int axis, bool local, float to, float duration) {
  Transform* p = &t;
  if (local) {
    return OnTransform(To([p, axis] { return p->localPosition()[axis]; },
                          [p, axis](float v) {
                            Vector3 pos = p->localPosition();
                            pos[axis] = v;
                            p->SetLocalPosition(pos);
                          },
                          to, duration),
                       t);
  }
  return OnTransform(To([p, axis] { return p->position()[axis]; },
                        [p, axis](float v) {
                          Vector3 pos = p->position();
                          pos[axis] = v;
                          p->SetPosition(pos);
                        },
                        to, duration),
                     t);
}

// Fills the Tweener directly because To has no parameters for the punch fields. The value written
// is start + strength × wave: from scale 1 with strength 0.2, one vibration and elasticity 1, a
// quarter of the way through the sine is 1 and the fade 0.75, giving 1.15.
Tween Punch(Transform& t, bool scale, Vector3 strength, float duration, int vibrations, float elasticity) {
  Transform* p = &t;
  auto* core = TweenManager::Get().Create<detail::Tweener<Vector3>>();
  if (scale) {
    core->getter = [p] { return p->localScale(); };
    core->setter = [p](Vector3 v) { p->SetLocalScale(v); };
  } else {
    core->getter = [p] { return p->localPosition(); };
    core->setter = [p](Vector3 v) { p->SetLocalPosition(v); };
  }
  core->endValue = strength;
  core->punch = true;
  // With zero vibrations the sine would stay 0 and nothing would move, so one swing is the
  // minimum.
  core->vibrations = vibrations > 0 ? vibrations : 1;
  core->elasticity = elasticity < 0 ? 0 : (elasticity > 1 ? 1 : elasticity);
  // At duration 0 the wave is already at its end, where it is 0, so the tween just writes the
  // start value.
  core->duration = duration > 0 ? duration : 0;
  // The swing carries its own fade-out; an easing on top would bunch the swings up.
  core->ease = Ease::Linear;
  return OnTransform(Tween(core->id), t);
}

}  // namespace

Tween ColorTo(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration) {
  return detail::MakeTween<Color>(std::move(getter), std::move(setter), end, duration);
}

// A float tween on alpha alone. Both closures hold a copy of the getter, because the setter also
// needs it to fetch the current colour before replacing its alpha.
Tween FadeTo(std::function<Color()> getter, std::function<void(Color)> setter, float alpha, float duration) {
  return To([getter] { return getter().a; },
            [getter, setter](float a) {
              Color c = getter();
              c.a = a;
              setter(c);
            },
            alpha, duration);
}

Tween Move(Transform& t, Vector3 to, float duration) {
  Transform* p = &t;
  return OnTransform(To([p] { return p->position(); }, [p](Vector3 v) { p->SetPosition(v); }, to, duration), t);
}

Tween MoveLocal(Transform& t, Vector3 to, float duration) {
  Transform* p = &t;
  return OnTransform(
      To([p] { return p->localPosition(); }, [p](Vector3 v) { p->SetLocalPosition(v); }, to, duration), t);
}

Tween MoveX(Transform& t, float to, float duration) { return Axis(t, 0, false, to, duration); }
Tween MoveY(Transform& t, float to, float duration) { return Axis(t, 1, false, to, duration); }
Tween MoveZ(Transform& t, float to, float duration) { return Axis(t, 2, false, to, duration); }
Tween MoveLocalX(Transform& t, float to, float duration) { return Axis(t, 0, true, to, duration); }
Tween MoveLocalY(Transform& t, float to, float duration) { return Axis(t, 1, true, to, duration); }
Tween MoveLocalZ(Transform& t, float to, float duration) { return Axis(t, 2, true, to, duration); }

Tween Rotate(Transform& t, Vector3 euler, float duration, RotateMode mode) {
  Transform* p = &t;
  if (mode == RotateMode::FullTurns)
    return OnTransform(
        To([p] { return p->eulerAngles(); }, [p](Vector3 e) { p->SetEulerAngles(e); }, euler, duration), t);
  // Converting to an orientation drops whole turns: 810 degrees is the same orientation as 90, so
  // from 0 this turns only a quarter, where FullTurns goes through all 810.
  return Rotate(t, Quaternion::Euler(euler), duration);
}

Tween LocalRotate(Transform& t, Vector3 euler, float duration, RotateMode mode) {
  Transform* p = &t;
  if (mode == RotateMode::FullTurns)
    return OnTransform(
        To([p] { return p->localEulerAngles(); }, [p](Vector3 e) { p->SetLocalEulerAngles(e); }, euler, duration),
        t);
  return LocalRotate(t, Quaternion::Euler(euler), duration);
}

Tween Rotate(Transform& t, Quaternion to, float duration) {
  Transform* p = &t;
  return OnTransform(To([p] { return p->rotation(); }, [p](Quaternion q) { p->SetRotation(q); }, to, duration), t);
}

Tween LocalRotate(Transform& t, Quaternion to, float duration) {
  Transform* p = &t;
  return OnTransform(
      To([p] { return p->localRotation(); }, [p](Quaternion q) { p->SetLocalRotation(q); }, to, duration), t);
}

Tween Scale(Transform& t, Vector3 to, float duration) {
  Transform* p = &t;
  return OnTransform(To([p] { return p->localScale(); }, [p](Vector3 v) { p->SetLocalScale(v); }, to, duration), t);
}

Tween Scale(Transform& t, float to, float duration) { return Scale(t, Vector3(to, to, to), duration); }

Tween PunchScale(Transform& t, Vector3 strength, float duration, int vibrations, float elasticity) {
  return Punch(t, true, strength, duration, vibrations, elasticity);
}

Tween PunchPosition(Transform& t, Vector3 strength, float duration, int vibrations, float elasticity) {
  return Punch(t, false, strength, duration, vibrations, elasticity);
}

// Stores the target's object id, not its pointer. With null, the core keeps its default target.
Sequence NewSequence(const Object* target) {
  auto* core = TweenManager::Get().Create<detail::SequenceCore>();
  if (target) core->target = target->objectId();
  return Sequence(core->id);
}

// The static type of the pointer picks the overload: a game object passed as a plain Object
// pointer lands here and its components' tweens are left running.
int Kill(const Object* target, bool complete) { return TweenManager::Get().Kill(target, complete, false); }
int Kill(const GameObject* target, bool complete) { return TweenManager::Get().Kill(target, complete, true); }
int KillAll(bool complete) { return TweenManager::Get().KillAll(complete); }
int Complete(const Object* target) { return TweenManager::Get().Complete(target); }
bool IsTweening(const Object* target) { return TweenManager::Get().IsTweening(target); }
// Get creates the manager on first use, so even this query brings one into being.
std::size_t ActiveCount() { return TweenManager::Get().activeCount(); }

}  // namespace Tweens
}  // namespace ss
