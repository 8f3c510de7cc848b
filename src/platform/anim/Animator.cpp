/*
 * Plays one clip at a time on bound objects and calls listeners as its events pass. Parameter
 * changes, added clips and enabling pick a clip and restart play; each step then advances the
 * time, fires events and finally writes the pose. Callbacks may change parameters, listeners or
 * the active state in the middle of a step, so a play number and a firing depth let the running
 * loops notice this and stop or defer removal.
 */
#include "platform/anim/Animator.h"

#include <algorithm>

#include "platform/core/CallbackGuard.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace ss {

namespace {

constexpr int kEvent = 0, kChanged = 1, kEnabled = 2;
// A long frame over a short loop: the events of at most this many passes fire.
constexpr int kMaxLoopPasses = 16;

}  // namespace

// Bindings, play state and listeners are left at their initial values, so the copy binds to the
// objects under its own transform when it is enabled.
Animator::Animator(const Animator& other)
    : Component(other),
      defaultClip(other.defaultClip),
      crossFade(other.crossFade),
      unscaledTime(other.unscaledTime),
      clips_(other.clips_),
      bools_(other.bools_),
      trueOrder_(other.trueOrder_) {}

void Animator::AddClip(ClipPtr clip) {
  if (!clip) return;
  clips_.push_back(std::move(clip));
  bound_ = false;
  // A clip added to a running animator may be the one to play (its default, say).
  if (isActiveAndEnabled()) {
    const int chosen = ChosenClip();
    if (chosen != current_) SwitchTo(chosen, current_ >= 0);
  }
}

// Null clips are refused by AddClip, so no check is needed here. The first clip of a name wins, as
// it does in ChosenClip. The pointer is not an owning one.
const AnimationClip* Animator::FindClip(std::string_view name) const {
  for (const ClipPtr& c : clips_)
    if (c->name() == name) return c.get();
  return nullptr;
}

const std::string& Animator::currentClip() const {
  // Static, so that a reference can be returned when nothing plays.
  static const std::string none;
  return current_ >= 0 ? clips_[static_cast<std::size_t>(current_)]->name() : none;
}

// Clips that animate the same property of the same path share one binding, and with it one rest
// pose, taken when the binding is first made. A path that finds no object still gets a binding
// with no target, so the warning comes once and posing skips it.
int Animator::BindingFor(const std::string& path, ClipProperty property) {
  for (std::size_t i = 0; i < bindings_.size(); ++i)
    if (bindings_[i].path == path && bindings_[i].property == property) return static_cast<int>(i);
  Binding b;
  b.path = path;
  b.property = property;
  GameObject* target = path.empty() ? gameObject() : nullptr;
  if (!target)
    if (Transform* t = transform().Find(path)) target = &t->gameObject();
  if (!target) Log::Warning("animator on \"" + gameObject()->name() + "\": no object at \"" + path + "\"");
  b.target = target;
  if (target) {
    const Transform& t = target->transform();
    b.rest = property == ClipProperty::Scale ? t.localScale() : t.localPosition();
    b.restRotation = t.localRotation();
    b.restActive = target->activeSelf();
  }
  bindings_.push_back(std::move(b));
  return static_cast<int>(bindings_.size() - 1);
}

// Runs again after AddClip, but BindingFor finds the existing bindings, so their rest poses are
// not overwritten by values a clip has since written.
void Animator::Bind() {
  if (bound_) return;
  bound_ = true;
  clipBindings_.resize(clips_.size());
  for (std::size_t c = 0; c < clips_.size(); ++c) {
    const auto& curves = clips_[c]->curves();
    clipBindings_[c].resize(curves.size());
    for (std::size_t k = 0; k < curves.size(); ++k)
      clipBindings_[c][k] = BindingFor(curves[k].path, curves[k].property);
  }
}

void Animator::OnEnable() {
  Bind();
  // Clearing the current clip makes SwitchTo see nothing playing, so there is no blend and even
  // the same clip starts over.
  current_ = -1;
  SwitchTo(ChosenClip(), false);
  Fire(kEnabled, {}, false);
}

void Animator::Update() { Step(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void Animator::SetBool(const std::string& name, bool value) {
  auto it = std::find_if(bools_.begin(), bools_.end(), [&](const auto& b) { return b.first == name; });
  if (it == bools_.end()) {
    if (!value) return;  // unset parameters read false already
    bools_.emplace_back(name, true);
  } else {
    // Setting a true parameter to true again stops here, so it does not become the most recent
    // one.
    if (it->second == value) return;
    it->second = value;
  }
  // With "a" and then "b" set true, the clip "b" plays; setting "b" false brings back "a", which
  // is still in the list.
  std::erase(trueOrder_, name);
  if (value) trueOrder_.push_back(name);
  if (isActiveAndEnabled()) {
    const int chosen = ChosenClip();
    if (chosen != current_) SwitchTo(chosen, true);
  }
  Fire(kChanged, name, value);
}

bool Animator::GetBool(const std::string& name) const {
  auto it = std::find_if(bools_.begin(), bools_.end(), [&](const auto& b) { return b.first == name; });
  return it != bools_.end() && it->second;
}

// True parameters that name no clip are skipped, so they can serve as plain flags. The result is
// -1 when the default clip is missing too.
int Animator::ChosenClip() const {
  auto index = [this](std::string_view name) {
    for (std::size_t i = 0; i < clips_.size(); ++i)
      if (clips_[i]->name() == name) return static_cast<int>(i);
    return -1;
  };
  for (auto it = trueOrder_.rbegin(); it != trueOrder_.rend(); ++it)
    if (int i = index(*it); i >= 0) return i;
  return index(defaultClip);
}

void Animator::SwitchTo(int clip, bool blend) {
  Bind();
  const bool wasPlaying = current_ >= 0;
  current_ = clip;
  time_ = 0;
  ended_ = false;
  heldPosed_ = false;
  atStart_ = true;
  // Marks a new play even when the index is the same, so a Step or FireEvents still on the stack
  // can tell that its clip was restarted.
  ++playId_;
  fadeElapsed_ = 0;
  // Requiring a positive crossFade also keeps Pose from dividing by zero.
  fading_ = blend && wasPlaying && crossFade > 0;
  settle_ = true;
  if (!fading_) return;
  // The pose being left, where the blend starts from.
  for (Binding& b : bindings_) {
    GameObject* target = b.target.get();
    if (!target) continue;
    const Transform& t = target->transform();
    b.from = b.property == ClipProperty::Scale ? t.localScale() : t.localPosition();
    b.fromRotation = t.localRotation();
  }
}

void Animator::Step(float dt) {
  if (current_ < 0 || !isActiveAndEnabled()) return;
  dt = std::max(dt, 0.0f);
  const AnimationClip& clip = *clips_[static_cast<std::size_t>(current_)];
  const unsigned play = playId_;
  const float length = clip.length();
  if (!ended_) {
    // Events fire as the clip time passes them: in (from, to], and from the very start
    // (time 0 included) on the first step of a play.
    float from = time_, to = time_ + dt;
    bool fromStart = atStart_;
    // Cleared before any event fires: a callback that switches clips sets it again for the new
    // play, and clearing it later would lose that clip's events at time 0.
    atStart_ = false;
    if (clip.loop() && length > 0) {
      int passes = 0;
      // For a loop of length 1 at 0.9 with a step of 0.3, this fires the events in (0.9, 1], then
      // those from 0 to 0.2 inclusive, and leaves the time at 0.2. Passes beyond the limit are
      // subtracted without firing.
      while (to >= length) {
        if (passes++ < kMaxLoopPasses) FireEvents(from, length, fromStart);
        if (playId_ != play) return;  // an event chose another clip
        from = 0;
        to -= length;
        fromStart = true;
      }
      FireEvents(from, to, fromStart);
      if (playId_ != play) return;
      time_ = to;
    } else {
      const bool over = to >= length;
      FireEvents(from, over ? length : to, fromStart);
      // Returning before time_ is written keeps the 0 that SwitchTo set for the new play.
      if (playId_ != play) return;
      time_ = over ? length : to;
      ended_ = over;
    }
  }
  if (!isActiveAndEnabled()) return;  // an event switched it off
  if (fading_) {
    fadeElapsed_ += dt;
    if (fadeElapsed_ >= crossFade) fading_ = false;
  }
  // An ended clip is posed once more and then left alone, so a tween started by its last
  // event (or anything else) may move what it animated.
  if (ended_ && heldPosed_) return;
  Pose();
  // An ended clip is still posed while a blend or the return to rest is unfinished. A 0.1 s clip
  // with a 0.2 s crossFade goes on writing its last pose until the blend is done.
  heldPosed_ = ended_ && !fading_ && !settle_;
}

void Animator::FireEvents(float from, float to, bool includeFrom) {
  const unsigned play = playId_;
  // The clip stays alive while its events run: the list may drop it meanwhile.
  const ClipPtr clip = clips_[static_cast<std::size_t>(current_)];
  for (const ClipEvent& e : clip->events()) {
    if (e.time < from || (e.time == from && !includeFrom)) continue;
    // Events are sorted by time, so no later one can be due.
    if (e.time > to) break;
    Fire(kEvent, e.name, false);
    if (playId_ != play || !isActiveAndEnabled()) return;
  }
}

void Animator::Pose() {
  const std::size_t c = static_cast<std::size_t>(current_);
  const AnimationClip& clip = *clips_[c];
  const float w = fading_ ? EaseValue(Ease::InOutSine, fadeElapsed_ / crossFade) : 1.0f;
  // Which bindings the clip drives; the rest go back to their rest pose while blending.
  for (std::size_t i = 0; i < bindings_.size(); ++i) {
    Binding& b = bindings_[i];
    GameObject* target = b.target.get();
    if (!target) continue;
    const ClipCurve* curve = nullptr;
    for (std::size_t k = 0; k < clipBindings_[c].size(); ++k)
      if (clipBindings_[c][k] == static_cast<int>(i)) curve = &clip.curves()[k];
    // With no blend running, one full pose is enough to bring undriven objects to rest; after that
    // they are left alone.
    if (!curve && !fading_ && !settle_) continue;  // back at rest already
    Transform& t = target->transform();
    switch (b.property) {
      case ClipProperty::Position:
      case ClipProperty::Scale: {
        const Vector3 goal = curve ? AnimationClip::Sample(*curve, time_) : b.rest;
        const Vector3 v = fading_ ? Vector3::LerpUnclamped(b.from, goal, w) : goal;
        if (b.property == ClipProperty::Position)
          t.SetLocalPosition(v);
        else
          t.SetLocalScale(v);
        break;
      }
      case ClipProperty::Rotation: {
        // Within a clip the Euler angles are interpolated, so keys at 0 and 360 degrees make a
        // full turn. Only the blend between clips works on quaternions.
        const Quaternion goal = curve ? Quaternion::Euler(AnimationClip::Sample(*curve, time_)) : b.restRotation;
        t.SetLocalRotation(fading_ ? Quaternion::SlerpUnclamped(b.fromRotation, goal, w) : goal);
        break;
      }
      case ClipProperty::Active: {
        const bool on = curve ? AnimationClip::Sample(*curve, time_).x > 0.5f : b.restActive;
        // The animator's own object is left out, because switching it off would stop the animator
        // itself. The flag is not blended: it takes the new value at once, even during a fade.
        if (target != gameObject() && target->activeSelf() != on) target->SetActive(on);
        break;
      }
    }
  }
  // Cleared only after a pose without blending, which has written the exact rest values.
  if (!fading_) settle_ = false;
}

void Animator::Fire(int kind, const std::string& name, bool value) {
  // Counts nested calls, since a callback may set a parameter and fire again. Removed listeners
  // are erased only when the outermost call ends, so indices stay valid in the outer loops.
  ++firing_;
  // Index walk over the count at the start: listeners added meanwhile hear the next one.
  const std::size_t n = listeners_.size();
  for (std::size_t i = 0; i < n && i < listeners_.size(); ++i) {
    if (listeners_[i].removed || listeners_[i].kind != kind) continue;
    if (kind == kEvent && listeners_[i].name != name) continue;
    if (kind == kChanged) {
      // Copied before the call, because a callback that adds a listener may reallocate the vector
      // and destroy the function being run.
      auto changed = listeners_[i].changed;
      Guarded("animator parameter listener", this, [&] { changed(name, value); });
    } else {
      auto callback = listeners_[i].callback;
      Guarded(kind == kEvent ? "animation event" : "animator enabled listener", this, [&] { callback(); });
    }
  }
  if (--firing_ == 0) std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
}

Registration Animator::Listen(Listener listener) {
  // Replaces the 0 that the public registration methods pass. The handle refers to the listener by
  // id, since its position shifts when others are erased.
  listener.id = nextListener_++;
  const int id = listener.id;
  listeners_.push_back(std::move(listener));
  return registrations_.Issue([this, id] { RemoveListener(id); });
}

// During firing the listener is only marked, which already keeps it from being called again; Fire
// erases it afterwards.
void Animator::RemoveListener(int id) {
  for (Listener& l : listeners_)
    if (l.id == id) l.removed = true;
  if (firing_ == 0) std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
}

Registration Animator::OnEvent(std::string name, std::function<void()> callback) {
  return Listen({0, kEvent, std::move(name), std::move(callback), {}});
}

Registration Animator::OnBoolChanged(std::function<void(const std::string&, bool)> callback) {
  return Listen({0, kChanged, {}, {}, std::move(callback)});
}

Registration Animator::OnEnabled(std::function<void()> callback) {
  return Listen({0, kEnabled, {}, std::move(callback), {}});
}

}  // namespace ss
