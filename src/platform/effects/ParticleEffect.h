#pragma once
// Particle bursts and fountains (confetti, sparkles, star bursts, coins, gems). One
// component simulates a pool of particles and draws all of them in one draw call:
//
// - Under a canvas (its object has a RectTransform) it is one of the canvas's graphics,
//   drawn in the canvas's order between its siblings; particles live in the rect's own
//   units (canvas units, y up, origin at the pivot) and go into the UI batch as one run
//   of quads.
// - Anywhere else it is a world batch of camera-facing quads (platform/render/WorldQuads.h)
//   with a vertex buffer of its own; particles live in the object's local space.
//
// Showing the object plays it (from its first step, in that frame's Update): it reseeds
// its own generator from `seed` (never the engine's shared one, so an effect disturbs no
// other random draw), bursts, emits at
// `rate` for `duration` seconds, and when the last particle is gone it ends: its object
// deactivates (or it only stops, `end`). It runs on scaled or unscaled time, so a paused
// game (time scale 0) can still finish an unscaled celebration. The same seed and the
// same steps give the same particles. The pool is sized when played; a frame allocates
// nothing.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/math/Color.h"
#include "platform/render/Batch2D.h"
#include "platform/render/Sprite.h"
#include "platform/render/WorldQuads.h"
#include "platform/ui/Graphic.h"

namespace ss {

// A uniform draw in [min, max].
struct FloatRange {
  float min = 0, max = 0;
};

enum class EffectClock { Scaled, Unscaled };
enum class EffectEnd {
  Deactivate,  // the effect's object switches off when the effect is over
  Stop,        // it stays on and draws nothing (an effect inside a group that hides itself)
};
// The shape of a particle without a sprite, from the shader's signed distance.
enum class ParticleShape { Rect, RoundedRect, Circle };

struct Particle {
  Vector3 position, velocity;
  Vector3 homeFrom;  // where the flight to the target started
  float age = 0, life = 1;
  float size = 1, aspect = 1;
  float angle = 0, spin = 0;      // degrees, degrees per second
  float flip = 0, flipRate = 0;   // tumble phase (radians) and its speed
  float sway = 0;                 // sideways flutter, units per second at the peak
  float homingAt = -1;            // age at which the flight starts; < 0 = never
  bool flying = false;
  Color color;
};

class ParticleEffect final : public Graphic, public WorldQuads {
  SS_COMPONENT(ParticleEffect)

 public:
  ParticleEffect();

  // --- emission ---
  int maxParticles = 200;  // the pool; emission beyond it is dropped
  int burst = 0;           // emitted at once when the effect starts
  float rate = 0;          // per second while emitting
  float duration = 0;      // seconds of emission at `rate` (bursts need none)
  float startDelay = 0;    // before the burst
  bool loop = false;       // emits for ever (an idle shimmer) and never ends

  // --- start (local units) ---
  Vector3 emitCentre;    // where they start from
  Vector3 emitExtents;   // half size of the box particles start in, around the centre
  float emitRadius = 0;  // and within this distance of it (a disc in x, y)
  Vector3 direction{0, 1, 0};
  float spread = 180;    // degrees either side of `direction`
  bool planar = true;    // directions in the x-y plane (UI); else a cone in 3D
  FloatRange speed{100, 200};
  FloatRange lifetime{1, 1.5f};
  FloatRange size{20, 30};     // width
  FloatRange aspect{1, 1};     // height / width
  FloatRange rotation{0, 0};   // start angle, degrees
  FloatRange spin{0, 0};       // degrees per second (either way)
  FloatRange flip{0, 0};       // tumbles per second: the width swings through zero
  FloatRange sway{0, 0};       // sideways flutter in step with the tumble

  // --- motion ---
  Vector3 gravity;
  float drag = 0;  // share of the speed lost per second

  // --- look over a particle's life ---
  std::vector<Color> colors{Color::white()};  // one picked per particle
  float growSeconds = 0;         // from nothing to full size (a pop)
  float endSize = 1;             // size at the end of life, times the start
  float fadeIn = 0;              // share of the life spent fading in
  float fadeOut = 0.3f;          // share spent fading out
  SpritePtr sprite;              // null: `shape`
  ParticleShape shape = ParticleShape::RoundedRect;
  float cornerRadius = 0.3f;     // of the smaller half side (RoundedRect)
  BlendMode blend = BlendMode::Alpha;  // world only; the UI batch blends by alpha
  int layer = -1;                // render layer (world only); the object's when < 0

  // --- flight to a target (coins into the counter) ---
  bool homing = false;
  Vector3 target;                 // local units
  FloatRange homingDelay{0.3f, 0.5f};  // of each particle's age
  float homingSeconds = 0.5f;
  float arriveSize = 0.6f;        // size on arrival, times the particle's

  // --- clock and end ---
  EffectClock clock = EffectClock::Scaled;
  EffectEnd end = EffectEnd::Deactivate;
  std::uint32_t seed = 1;
  bool playOnEnable = true;

  // Starts again from the seed (a playing effect restarts).
  void Play();
  // No more emission; the particles alive finish their lives.
  void StopEmitting();
  // Advances by `dt` seconds (Update does it on the effect's clock).
  void Simulate(float dt);

  bool playing() const { return playing_; }
  // Played and over (not looping, nothing left to emit, nothing alive).
  bool finished() const { return finished_; }
  int liveCount() const { return static_cast<int>(live_); }
  std::span<const Particle> particles() const { return {pool_.data(), live_}; }
  // Particles that reached the target since the effect started.
  int arrivals() const { return arrivals_; }
  // Seconds since the effect started.
  float elapsed() const { return static_cast<float>(elapsed_); }

  // Canvas.
  void Draw(const RectTransform& rect, const UiPaint& paint) override;
  bool HitLocal(const RectTransform&, Vector2) const override { return false; }
  // World.
  std::span<const WorldQuadVertex> PrepareWorldQuads() override;
  const TexturePtr& worldQuadTexture() const override;
  BlendMode worldQuadBlend() const override { return blend; }
  int worldQuadLayer() const override;
  Vector3 worldQuadCentre() const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Emit(int count);
  void Spawn(Particle& p);
  float Pick(FloatRange r) { return rng_.Range(r.min, r.max); }
  // Width and height now, its colour with the fades, and the tumble's foreshortening.
  struct Look {
    float halfWidth, halfHeight, cos, sin;
    Color color;
  };
  Look LookOf(const Particle& p) const;
  void End();

  RandomGenerator rng_;
  std::vector<Particle> pool_;  // alive in [0, live_)
  std::size_t live_ = 0;
  double elapsed_ = 0;
  long long emittedByRate_ = 0;  // of those the rate has made due so far
  bool burstDone_ = false;
  bool emitting_ = false;
  bool playing_ = false;
  bool playPending_ = false;  // switched on: plays at its first step
  bool finished_ = false;
  bool inCanvas_ = false;
  int arrivals_ = 0;
  std::vector<UiVertex> uiQuads_;
  std::vector<WorldQuadVertex> worldQuads_;
};

}  // namespace ss
