/*
 * Runs a fixed pool of particles from emission to drawing. Update feeds a time step to Simulate,
 * which starts a pending Play, emits what is due, moves the living and ends the effect when
 * nothing is left. Drawing changes no particle: Draw (canvas) and PrepareWorldQuads (world) both
 * ask LookOf for the size, turn and colour at the particle's age and write four vertices each.
 * Play has to come first, because it sizes the pool and the vertex lists that the rest index into.
 */
#include "platform/effects/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/math/Mathf.h"
#include "platform/tween/Ease.h"
#include "platform/ui/RectTransform.h"

namespace ss {

namespace {

// The tumble never squeezes a piece to nothing: edge-on confetti still shows a sliver.
constexpr float kThinnest = 0.2f;
// The back of a tumbling piece is a little darker than its face.
constexpr float kBackShade = 0.88f;

// Picks a direction evenly over the cap of the sphere around the axis, by drawing the cosine of
// the angle instead of the angle, which would crowd the middle. A spread of 90 draws cosines from
// 0 to 1, half the sphere; 180 covers all of it. A zero axis falls back to up.
Vector3 ConeDirection(RandomGenerator& rng, Vector3 axis, float spreadDegrees) {
  const Vector3 d = axis.sqrMagnitude() > 1e-12f ? axis.normalized() : Vector3::up();
  // The helper must not be nearly parallel to d, or the cross product shrinks towards zero and
  // cannot be normalized.
  const Vector3 helper = std::fabs(d.x) < 0.9f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
  const Vector3 u = Vector3::Cross(d, helper).normalized();
  const Vector3 w = Vector3::Cross(d, u);
  const float cosMax = std::cos(std::clamp(spreadDegrees, 0.0f, 180.0f) * Mathf::Deg2Rad);
  const float cosTheta = rng.Range(cosMax, 1.0f);
  const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
  const float phi = rng.Range(0.0f, 2 * Mathf::PI);
  return d * cosTheta + (u * std::cos(phi) + w * std::sin(phi)) * sinTheta;
}

}  // namespace

ParticleEffect::ParticleEffect() { raycastTarget = false; }

void ParticleEffect::OnEnable() {
  // Decided once per enable: it chooses between the canvas path and the world render list until
  // the next enable.
  inCanvas_ = gameObject()->GetComponent<RectTransform>() != nullptr;
  if (!inCanvas_) JoinRenderList(gameObject()->engine());
  // Played at its first step, so settings made right after switching it on count.
  playPending_ = playOnEnable;
}

void ParticleEffect::OnDisable() {
  LeaveRenderList();
  playing_ = false;
  playPending_ = false;
}

void ParticleEffect::Update() {
  Simulate(clock == EffectClock::Unscaled ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void ParticleEffect::Play() {
  rng_.InitState(seed);
  const std::size_t capacity = static_cast<std::size_t>(std::max(maxParticles, 0));
  // The pool and the vertex lists only ever grow, here and never in a frame.
  if (pool_.size() < capacity) pool_.resize(capacity);
  // Four vertices per particle, so 200 particles need 800. Draw and PrepareWorldQuads rely on this
  // room and do no bounds check.
  if (uiQuads_.size() < capacity * 4) uiQuads_.resize(capacity * 4);
  if (worldQuads_.size() < capacity * 4) worldQuads_.resize(capacity * 4);
  live_ = 0;
  elapsed_ = 0;
  emittedByRate_ = 0;
  burstDone_ = false;
  emitting_ = rate > 0 && (loop || duration > 0);
  playing_ = true;
  finished_ = false;
  arrivals_ = 0;
  // Must be cleared before the Simulate below, which would otherwise call Play again without end.
  // That zero step lets a burst without a start delay appear at once.
  playPending_ = false;
  Simulate(0);
}

void ParticleEffect::StopEmitting() {
  emitting_ = false;
  // Counting the burst as done drops one still waiting for its start delay, and lets Simulate
  // reach its end condition.
  burstDone_ = true;
}

void ParticleEffect::Emit(int count) {
  // Raising maxParticles while playing adds nothing until the next Play grows the pool; lowering
  // it takes effect here at once. With 195 of 200 alive, a request for 10 spawns 5.
  const std::size_t capacity = std::min(pool_.size(), static_cast<std::size_t>(std::max(maxParticles, 0)));
  for (int k = 0; k < count && live_ < capacity; ++k) Spawn(pool_[live_++]);
}

void ParticleEffect::Spawn(Particle& p) {
  // Every draw in a fixed order, so a seed always gives the same particle.
  Vector3 at = emitCentre + Vector3(Pick({-emitExtents.x, emitExtents.x}), Pick({-emitExtents.y, emitExtents.y}),
                                    Pick({-emitExtents.z, emitExtents.z}));
  if (emitRadius > 0) {
    const Vector2 disc = rng_.insideUnitCircle() * emitRadius;
    at.x += disc.x;
    at.y += disc.y;
  }
  Vector3 heading;
  if (planar) {
    const float base = std::atan2(direction.y, direction.x);
    const float a = base + Pick({-spread, spread}) * Mathf::Deg2Rad;
    heading = Vector3(std::cos(a), std::sin(a), 0);
  } else {
    heading = ConeDirection(rng_, direction, spread);
  }
  p.position = at;
  p.velocity = heading * Pick(speed);
  p.homeFrom = at;
  p.age = 0;
  // The floor keeps the division by life in LookOf away from zero.
  p.life = std::max(Pick(lifetime), 1e-3f);
  p.size = Pick(size);
  p.aspect = Pick(aspect);
  p.angle = Pick(rotation);
  p.spin = Pick(spin);
  p.flipRate = Pick(flip) * 2 * Mathf::PI;
  p.flip = p.flipRate != 0 ? Pick({0, 2 * Mathf::PI}) : 0;
  p.sway = Pick(sway);
  p.flying = false;
  p.homingAt = -1;
  if (homing) {
    p.homingAt = std::max(Pick(homingDelay), 0.0f);
    // Homing replaces the drawn lifetime with delay plus flight time, so death and arrival
    // coincide: a delay of 0.35 and a flight of 0.45 give a life of 0.8.
    p.life = p.homingAt + std::max(homingSeconds, 1e-3f);
  }
  p.color = colors.empty() ? Color::white() : colors[static_cast<std::size_t>(rng_.Range(0, static_cast<int>(colors.size())))];
}

void ParticleEffect::Simulate(float dt) {
  if (playPending_) Play();
  if (!playing_) return;
  dt = std::max(dt, 0.0f);
  elapsed_ += dt;

  // Emission.
  const double sinceStart = elapsed_ - static_cast<double>(startDelay);
  if (sinceStart >= 0) {
    if (!burstDone_) {
      burstDone_ = true;
      Emit(burst);
    }
    if (emitting_) {
      const bool over = !loop && sinceStart >= static_cast<double>(duration);
      const double window = over ? static_cast<double>(duration) : sinceStart;
      // The total due is worked out from the start time, so fractions are not lost between steps.
      // At a rate of 10, 0.25 s makes 2 due and 0.38 s makes 3, so one more is emitted. After the
      // duration the window stops growing, and a late step emits only what was due by then.
      const long long due = static_cast<long long>(std::floor(window * static_cast<double>(rate)));
      if (due > emittedByRate_) {
        Emit(static_cast<int>(std::min<long long>(due - emittedByRate_, static_cast<long long>(pool_.size()))));
        // Set to the full total even when the pool had no room, so dropped particles are not made
        // up later.
        emittedByRate_ = due;
      }
      if (over) emitting_ = false;
    }
  }

  // Motion. The dead are swapped out, so [0, live_) stays packed.
  const float keep = std::max(0.0f, 1 - drag * dt);
  for (std::size_t i = 0; i < live_;) {
    Particle& p = pool_[i];
    p.age += dt;
    if (p.age >= p.life) {
      if (p.homingAt >= 0) ++arrivals_;
      // The last living particle moves into this slot, and i stays put so that it gets its own
      // step next.
      p = pool_[--live_];
      continue;
    }
    if (p.homingAt >= 0 && p.age >= p.homingAt) {
      if (!p.flying) {
        p.flying = true;
        p.homeFrom = p.position;
      }
      // Slow off the mark, fast into the target.
      const float t = std::clamp((p.age - p.homingAt) / std::max(homingSeconds, 1e-3f), 0.0f, 1.0f);
      // Squaring t means half the flight time covers a quarter of the way. The path ignores
      // velocity, gravity and sway.
      p.position = Vector3::LerpUnclamped(p.homeFrom, target, t * t);
    } else {
      p.velocity = (p.velocity + gravity * dt) * keep;
      p.position = p.position + p.velocity * dt;
      if (p.sway != 0) p.position.x += std::cos(p.flip) * p.sway * dt;
    }
    p.angle += p.spin * dt;
    p.flip += p.flipRate * dt;
    ++i;
  }

  // Comes last because End may switch the object off. A looping effect never gets here.
  if (!loop && burstDone_ && !emitting_ && live_ == 0) End();
}

void ParticleEffect::End() {
  playing_ = false;
  finished_ = true;
  if (end == EffectEnd::Deactivate) gameObject()->SetActive(false);
}

// Growth is timed in seconds but the fades in shares of the life: with fadeOut 0.3, a particle at
// 0.85 of its life has alpha 0.15 / 0.3 = 0.5. Homing particles skip the fade-out and shrink
// towards arriveSize in flight instead.
ParticleEffect::Look ParticleEffect::LookOf(const Particle& p) const {
  const float life = std::clamp(p.age / p.life, 0.0f, 1.0f);
  float scale = 1 + (endSize - 1) * life;
  if (growSeconds > 0) scale *= EaseValue(Ease::OutBack, std::min(1.0f, p.age / growSeconds));
  float alpha = 1;
  if (fadeIn > 0) alpha = std::min(alpha, life / fadeIn);
  if (p.flying) {
    const float t = std::clamp((p.age - p.homingAt) / std::max(homingSeconds, 1e-3f), 0.0f, 1.0f);
    scale *= 1 + (arriveSize - 1) * t;
  } else if (fadeOut > 0 && p.homingAt < 0) {
    alpha = std::min(alpha, (1 - life) / fadeOut);
  }
  Look look;
  // The cosine of the phase narrows the width only, and its negative half shows the darker back.
  const float tumble = p.flipRate != 0 ? std::cos(p.flip) : 1.0f;
  look.halfWidth = 0.5f * p.size * scale * std::max(std::fabs(tumble), kThinnest);
  look.halfHeight = 0.5f * p.size * scale * p.aspect;
  const float radians = p.angle * Mathf::Deg2Rad;
  look.cos = std::cos(radians);
  look.sin = std::sin(radians);
  Color c = p.color;
  if (tumble < 0) c = Color(c.r * kBackShade, c.g * kBackShade, c.b * kBackShade, c.a);
  c = Color(c.r * color.r, c.g * color.g, c.b * color.b, c.a * color.a * std::clamp(alpha, 0.0f, 1.0f));
  look.color = c;
  return look;
}

namespace {

// Corner k of a quad, counter-clockwise from the bottom-left, in its unrotated frame.
constexpr float kCornerX[4] = {-1, 1, 1, -1};
constexpr float kCornerY[4] = {-1, -1, 1, 1};

// A textured quad gets no rounding, since the picture's own alpha shapes it.
float RadiusFor(ParticleShape shape, float cornerRadius, bool textured, float hw, float hh) {
  if (textured) return 0;
  switch (shape) {
    case ParticleShape::Circle: return std::min(hw, hh);
    case ParticleShape::RoundedRect: return std::clamp(cornerRadius, 0.0f, 1.0f) * std::min(hw, hh);
    case ParticleShape::Rect: return 0;
  }
  return 0;
}

}  // namespace

void ParticleEffect::Draw(const RectTransform& rect, const UiPaint& paint) {
  if (!playing_ || live_ == 0 || !paint.batch) return;
  const Affine2D toPixels = paint.canvasToPixels * rect.localToCanvas();
  const bool textured = sprite && sprite->texture();
  // Picture rows run top down; the rect's y runs up.
  const Rect uv = textured ? sprite->uvRect() : Rect(0, 0, 1, 1);
  const float us[4] = {uv.xMin(), uv.xMax(), uv.xMax(), uv.xMin()};
  const float vs[4] = {uv.yMax(), uv.yMax(), uv.yMin(), uv.yMin()};
  std::size_t quads = 0;
  for (std::size_t i = 0; i < live_; ++i) {
    const Particle& p = pool_[i];
    const Look look = LookOf(p);
    if (look.color.a <= 0.002f || look.halfHeight <= 0) continue;
    const Color32 c = look.color.ToColor32();
    const float radius = RadiusFor(shape, cornerRadius, textured, look.halfWidth, look.halfHeight);
    // Indexed by quads drawn, not by i, so skipped particles leave no gaps in the run.
    UiVertex* q = &uiQuads_[quads * 4];
    for (int k = 0; k < 4; ++k) {
      const float lx = kCornerX[k] * look.halfWidth, ly = kCornerY[k] * look.halfHeight;
      const Vector2 at(p.position.x + lx * look.cos - ly * look.sin, p.position.y + lx * look.sin + ly * look.cos);
      const Vector2 px = toPixels.Apply(at);
      UiVertex& v = q[k];
      v.x = px.x;
      v.y = px.y;
      v.u = us[k];
      v.v = vs[k];
      v.color[0] = c.r, v.color[1] = c.g, v.color[2] = c.b, v.color[3] = c.a;
      // Corner position before rotation, matching the half sizes, which are unrotated too.
      v.localX = lx;
      v.localY = ly;
      v.halfWidth = look.halfWidth;
      v.halfHeight = look.halfHeight;
      v.radius = radius;
      v.softness = 0;
      v.slot = 0;
      v.border = 0;
    }
    ++quads;
  }
  // One run of quads: the batch puts them all into a single draw.
  if (quads > 0)
    paint.batch->SubmitVertices(uiQuads_.data(), quads, textured ? sprite->texture() : nullptr, nullptr);
}

// The returned span points into worldQuads_, so the next call overwrites it and a Play that grows
// the list invalidates it.
std::span<const WorldQuadVertex> ParticleEffect::PrepareWorldQuads() {
  if (!playing_ || inCanvas_ || live_ == 0) return {};
  const Matrix4x4& toWorld = transform().localToWorldMatrix();
  const Vector3 lossy = transform().lossyScale();
  // Quads take one uniform scale, the mean of x and y: a world scale of (2, 4, 1) gives 3. The
  // object's rotation moves the centres but does not turn the quads.
  const float scale = 0.5f * (std::fabs(lossy.x) + std::fabs(lossy.y));
  const bool textured = sprite && sprite->texture();
  const Rect uv = textured ? sprite->uvRect() : Rect(0, 0, 1, 1);
  const float us[4] = {uv.xMin(), uv.xMax(), uv.xMax(), uv.xMin()};
  const float vs[4] = {uv.yMax(), uv.yMax(), uv.yMin(), uv.yMin()};
  std::size_t quads = 0;
  for (std::size_t i = 0; i < live_; ++i) {
    const Particle& p = pool_[i];
    const Look look = LookOf(p);
    if (look.color.a <= 0.002f || look.halfHeight <= 0) continue;
    const Color32 c = look.color.ToColor32();
    const float hw = look.halfWidth * scale, hh = look.halfHeight * scale;
    const float radius = RadiusFor(shape, cornerRadius, textured, hw, hh);
    const Vector3 centre = toWorld.MultiplyPoint3x4(p.position);
    WorldQuadVertex* q = &worldQuads_[quads * 4];
    for (int k = 0; k < 4; ++k) {
      const float lx = kCornerX[k] * hw, ly = kCornerY[k] * hh;
      WorldQuadVertex& v = q[k];
      v.x = centre.x;
      v.y = centre.y;
      v.z = centre.z;
      // The offset stays apart from the centre, so corners can be laid out facing the camera
      // later.
      v.offsetX = lx * look.cos - ly * look.sin;
      v.offsetY = lx * look.sin + ly * look.cos;
      v.u = us[k];
      v.v = vs[k];
      v.color[0] = c.r, v.color[1] = c.g, v.color[2] = c.b, v.color[3] = c.a;
      v.localX = lx;
      v.localY = ly;
      v.halfWidth = hw;
      v.halfHeight = hh;
      v.radius = radius;
      v.softness = 0;
      v.textured = textured ? 1.0f : 0.0f;
      v.unused = 0;
    }
    ++quads;
  }
  return {worldQuads_.data(), quads * 4};
}

const TexturePtr& ParticleEffect::worldQuadTexture() const {
  // A static null gives the returned reference something that outlives the call.
  static const TexturePtr none;
  return sprite ? sprite->texture() : none;
}

int ParticleEffect::worldQuadLayer() const { return layer >= 0 ? layer : gameObject()->layer(); }

Vector3 ParticleEffect::worldQuadCentre() const { return transform().position(); }

}  // namespace ss
