/*
 * Builds keyframed curves and named events in time order, and evaluates a curve at a given time.
 * The adding methods clamp times into the clip and return the clip, so calls can be chained.
 * Sampling relies on the sorted order they keep, since it finds the surrounding keys by binary
 * search.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>

namespace ss {

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(std::max(length, 0.0f)), loop_(loop) {}

AnimationClip& AnimationClip::Key(std::string_view path, ClipProperty property, float time, Vector3 value,
                                  Ease ease) {
  // Clamping comes before the search, so in a clip of length 2 a key given at 3 lands on 2 and
  // replaces a key already there.
  time = std::clamp(time, 0.0f, length_);
  auto curve = std::find_if(curves_.begin(), curves_.end(),
                            [&](const ClipCurve& c) { return c.path == path && c.property == property; });
  if (curve == curves_.end()) {
    curves_.push_back({std::string(path), property, {}});
    // push_back may reallocate the vector, so the iterator is taken anew.
    curve = curves_.end() - 1;
  }
  auto& keys = curve->keys;
  auto at = std::lower_bound(keys.begin(), keys.end(), time, [](const ClipKey& k, float t) { return k.time < t; });
  if (at != keys.end() && at->time == time)
    *at = {time, value, ease};
  else
    keys.insert(at, {time, value, ease});
  return *this;
}

AnimationClip& AnimationClip::Active(std::string_view path, float time, bool on) {
  return Key(path, ClipProperty::Active, time, Vector3(on ? 1.0f : 0.0f, 0, 0));
}

AnimationClip& AnimationClip::Event(float time, std::string name) {
  time = std::clamp(time, 0.0f, length_);
  // After the events of the same time: they fire in the order they were added.
  auto at = std::upper_bound(events_.begin(), events_.end(), time,
                             [](float t, const ClipEvent& e) { return t < e.time; });
  events_.insert(at, {time, std::move(name)});
  return *this;
}

Vector3 AnimationClip::Sample(const ClipCurve& curve, float time) {
  const auto& keys = curve.keys;
  if (keys.empty()) return Vector3::zero();
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The early returns leave only times strictly between the first and last key, so both next and
  // next - 1 are valid. With keys at 1 and 3, time 2 gives u = 0.5.
  auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const ClipKey& k) { return t < k.time; });
  const ClipKey& b = *next;
  const ClipKey& a = *(next - 1);
  if (curve.property == ClipProperty::Active) return a.value;
  const float span = b.time - a.time;
  const float u = span > 0 ? (time - a.time) / span : 1.0f;
  return Vector3::LerpUnclamped(a.value, b.value, EaseValue(a.ease, u));
}

}  // namespace ss
