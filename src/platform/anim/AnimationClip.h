#pragma once
// A keyframed clip: curves of local position, rotation (Euler degrees), scale and the
// active flag of objects under the animator, each named by its path of child names
// ("armReach", "lid/bow"; "" = the animator's own object), and named events at times
// along the clip. Between two keys a curve eases by the earlier key's easing; the active
// flag steps (each key holds until the next). Clips are plain data, shared by every
// animator that plays them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/tween/Ease.h"

namespace ss {

enum class ClipProperty { Position, Rotation, Scale, Active };

struct ClipKey {
  float time = 0;
  Vector3 value;            // Active: x > 0.5 = on
  Ease ease = Ease::Linear;  // towards the next key
};

struct ClipCurve {
  std::string path;
  ClipProperty property = ClipProperty::Position;
  std::vector<ClipKey> keys;  // by time
};

struct ClipEvent {
  float time = 0;
  std::string name;  // the callback it calls (Animator::OnEvent)
};

class AnimationClip {
 public:
  AnimationClip(std::string name, float length, bool loop = false);

  const std::string& name() const { return name_; }
  float length() const { return length_; }
  bool loop() const { return loop_; }
  const std::vector<ClipCurve>& curves() const { return curves_; }
  const std::vector<ClipEvent>& events() const { return events_; }  // by time

  // Adds a key to the curve of (path, property), made on first use; times are clamped
  // into the clip, and a key at the time of another replaces it.
  AnimationClip& Key(std::string_view path, ClipProperty property, float time, Vector3 value,
                     Ease ease = Ease::Linear);
  AnimationClip& Active(std::string_view path, float time, bool on);
  AnimationClip& Event(float time, std::string name);

  // The curve's value at `time`: its first key's before it, its last key's after it.
  static Vector3 Sample(const ClipCurve& curve, float time);

 private:
  std::string name_;
  float length_;
  bool loop_;
  std::vector<ClipCurve> curves_;
  std::vector<ClipEvent> events_;
};

using ClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace ss
