#pragma once
// Plays keyframed clips (platform/anim/AnimationClip.h) on the objects under its own,
// chosen by boolean parameters: the clip named after the parameter most recently set
// true plays ("pickup" plays the clip "pickup"), and with no such parameter the default
// clip plays (an idle loop, a box's opening). Switching the animator on plays the chosen
// clip from its start. A clip change blends from the pose it left over `crossFade`
// seconds; what the new clip does not animate eases back to where it was when the
// animator first bound its clips (its rest pose). A clip that does not loop ends on its
// last pose and then writes nothing more while it stays chosen, so tweens may take over.
//
// A clip's events call the callbacks registered under their names at the frame the
// clip passes them, each exactly once per pass even when a long frame jumps over it,
// in time order. Registrations are handles (platform/core/Registration.h).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registration.h"
#include "platform/math/Quaternion.h"

namespace ss {

class Animator final : public Component {
  SS_COMPONENT(Animator)

 public:
  Animator() = default;
  // A copy plays the same clips with the same parameters; the callbacks belong to the
  // original's listeners and stay with it.
  Animator(const Animator& other);

  // Plays when no true parameter names a clip.
  std::string defaultClip = "idle";
  float crossFade = 0.2f;
  bool unscaledTime = false;

  void AddClip(ClipPtr clip);
  const AnimationClip* FindClip(std::string_view name) const;

  void SetBool(const std::string& name, bool value);
  // False for a parameter never set.
  bool GetBool(const std::string& name) const;

  Registration OnEvent(std::string name, std::function<void()> callback);
  // Each real change of a parameter.
  Registration OnBoolChanged(std::function<void(const std::string&, bool)> callback);
  // Every time the animator becomes enabled on an active object.
  Registration OnEnabled(std::function<void()> callback);

  // The clip playing ("" = none) and how far into it (loops wrap).
  const std::string& currentClip() const;
  float clipTime() const { return time_; }
  // Advances the clip by `dt` seconds, firing its events and posing its objects (Update
  // does it on the animator's clock).
  void Step(float dt);

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  struct Binding {
    std::string path;
    ClipProperty property;
    Ref<GameObject> target;
    Vector3 rest, from;
    Quaternion restRotation, fromRotation;
    bool restActive = true;
  };
  struct Listener {
    int id;
    int kind;  // 0 event, 1 parameter change, 2 enabled
    std::string name;
    std::function<void()> callback;
    std::function<void(const std::string&, bool)> changed;
    bool removed = false;
  };

  void Bind();
  int BindingFor(const std::string& path, ClipProperty property);
  int ChosenClip() const;
  void SwitchTo(int clip, bool blend);
  void FireEvents(float from, float to, bool includeFrom);
  void Fire(int kind, const std::string& name, bool value);
  void Pose();
  Registration Listen(Listener listener);
  void RemoveListener(int id);

  std::vector<ClipPtr> clips_;
  std::vector<std::vector<int>> clipBindings_;  // per clip, per curve: its binding
  std::vector<Binding> bindings_;
  bool bound_ = false;
  std::vector<std::pair<std::string, bool>> bools_;
  std::vector<std::string> trueOrder_;  // true parameters, most recent last
  int current_ = -1;
  float time_ = 0;
  bool ended_ = false;
  bool heldPosed_ = false;  // the ended clip's last pose is written: hands off
  bool atStart_ = false;  // the next step begins the clip (its events at 0 are due)
  float fadeElapsed_ = 0;
  bool fading_ = false;
  bool settle_ = false;  // what the clip leaves alone still goes back to rest
  unsigned playId_ = 0;
  std::vector<Listener> listeners_;
  int nextListener_ = 1;
  int firing_ = 0;
  // Last member: expires first, so handles ending with the lists above do nothing.
  RegistrationToken registrations_;
};

}  // namespace ss
