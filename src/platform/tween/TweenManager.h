#pragma once
// The tween engine: owns every tween and sequence and advances them at step 7 of the
// frame (after Update and the routines, before LateUpdate).
//
// Timing rules:
// - A tween advances in the first tween step after it was created: one made in Start,
//   Update or a routine starts in the same frame and shows elapsed = that frame's delta
//   (scaled or unscaled as it asks); one made in LateUpdate, a render hook, an
//   end-of-frame routine or a tween callback starts in the next frame's step. Start
//   values are read from the getter at that first step (after any delay), not at creation.
// - Each frame advances a tween by deltaTime (or unscaledDeltaTime for SetUpdate(true))
//   times its own time scale; the engine's time scale 0 stops scaled tweens only.
// - Tweens advance in creation order. Completed tweens are removed at the end of the
//   step unless auto-kill is off. A zero-duration tween completes on its first step with
//   its end value.
// - A tween whose target object is gone is dropped without calling anything.
// - Nothing here allocates while tweens advance: creating a tween allocates, and memory
//   of ended tweens is released after the step that ended them.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/tween/TweenCore.h"

namespace ss {

class TweenManager final : public EngineModule {
 public:
  TweenManager();
  ~TweenManager() override;

  // The current engine's tween engine (created on first use) / or null if none exists yet.
  static TweenManager& Get();
  static TweenManager* Find();

  ModuleRank rank() const override { return ModuleRank::Tweens; }
  void OnTweens() override;
  void OnSceneUnloaded() override;

  // One tween step with explicit frame times (OnTweens passes the engine's).
  void Advance(float deltaTime, float unscaledDeltaTime);

  // A new tween, playing; the engine owns it.
  template <class Core>
  Core* Create() {
    auto owned = std::make_unique<Core>();
    Core* core = owned.get();
    Register(std::move(owned));
    return core;
  }
  // The live tween behind a handle, or null once it has been killed or removed.
  detail::TweenCore* Resolve(TweenId id) const;
  // Hands a fresh top-level tween to a sequence; false (and logged) when it cannot go there.
  bool Nest(detail::TweenCore* child, detail::TweenCore* sequence);

  // Kills the top-level tweens whose target is `target` (exactly that object) or, with
  // `withComponents`, also one of the object's components. Returns how many.
  int Kill(const Object* target, bool complete, bool withComponents);
  int KillAll(bool complete);
  int Complete(const Object* target);
  bool IsTweening(const Object* target) const;
  // Top-level tweens still alive (playing, paused, or complete without auto-kill).
  std::size_t activeCount() const;

 private:
  struct Slot {
    std::unique_ptr<detail::TweenCore> core;
    std::uint32_t serial = 0;
  };
  void Register(std::unique_ptr<detail::TweenCore> core);
  void Release(detail::TweenCore* core);
  void Compact();
  static bool Matches(const detail::TweenCore& t, const Object* target, bool withComponents);

  std::vector<Slot> slots_{1};  // slot 0 stays empty so a zeroed handle is never live
  std::vector<std::uint32_t> free_;
  std::vector<detail::TweenCore*> active_;  // top-level tweens in creation order
  bool dirty_ = false;                      // something in active_ is killed or nested
  bool walking_ = false;
};

}  // namespace ss
