#include "platform/effects/EffectPresets.h"

#include <algorithm>

#include "platform/effects/EffectSprites.h"

namespace ss::effects {
namespace {

// What every one-shot preset shares: `count` particles at once, nothing after, in the
// plane, from a point (the preset sets the radius), showing at full strength at once.
void OneShot(ParticleEffect& fx, int count) {
  fx.maxParticles = std::max(fx.maxParticles, count);
  fx.burst = count;
  fx.rate = 0;
  fx.duration = 0;
  fx.loop = false;
  fx.planar = true;
  fx.emitExtents = {};
  fx.fadeIn = 0;
}

}  // namespace

void Confetti(ParticleEffect& fx, std::span<const Color> palette, int pieces, Vector3 direction, float spread,
              float power) {
  OneShot(fx, pieces);
  fx.direction = direction;
  fx.spread = spread;
  fx.emitRadius = 30;
  // Fast off the mark, then the air takes over: about speed / drag of flight, then a
  // slow fall at gravity / drag.
  fx.speed = {1300 * power, 2700 * power};
  fx.drag = 2.6f;
  fx.gravity = {0, -640, 0};
  fx.lifetime = {2.6f, 3.6f};
  fx.size = {20, 30};
  fx.aspect = {0.8f, 1.6f};
  fx.rotation = {0, 360};
  fx.spin = {-420, 420};
  fx.flip = {0.8f, 2.6f};
  fx.sway = {40, 140};
  fx.colors.assign(palette.begin(), palette.end());
  if (fx.colors.empty()) fx.colors = {Color::white()};
  fx.sprite = nullptr;
  fx.shape = ParticleShape::RoundedRect;
  fx.cornerRadius = 0.35f;
  fx.growSeconds = 0;
  fx.endSize = 1;
  fx.fadeOut = 0.22f;
  fx.homing = false;
}

void Sparkles(ParticleEffect& fx, Color color, int count, float radius, float size) {
  OneShot(fx, count);
  fx.direction = {0, 1, 0};
  fx.spread = 180;
  fx.emitRadius = radius;
  fx.speed = {10, 60};
  fx.drag = 1;
  fx.gravity = {};
  fx.lifetime = {0.55f, 1.1f};
  fx.size = {size * 0.5f, size};
  fx.aspect = {1, 1};
  fx.rotation = {-20, 20};
  fx.spin = {-90, 90};
  fx.flip = {0, 0};
  fx.sway = {0, 0};
  fx.colors = {color, Color::white()};
  fx.sprite = TwinkleSprite();
  fx.growSeconds = 0.28f;
  fx.endSize = 0.4f;
  fx.fadeOut = 0.5f;
  fx.homing = false;
}

void StarBurst(ParticleEffect& fx, SpritePtr star, Color tint, int count, float reach) {
  OneShot(fx, count);
  fx.direction = {0, 1, 0};
  fx.spread = 180;
  fx.emitRadius = 8;
  // Stopping distance under drag k is speed / k: the stars end about `reach` out.
  fx.drag = 3.5f;
  fx.speed = {reach * 2.6f, reach * 3.8f};
  fx.gravity = {0, -120, 0};
  fx.lifetime = {0.55f, 0.85f};
  fx.size = {reach * 0.22f, reach * 0.36f};
  fx.aspect = {1, 1};
  fx.rotation = {-30, 30};
  fx.spin = {-320, 320};
  fx.flip = {0, 0};
  fx.sway = {0, 0};
  fx.colors = {tint};
  fx.sprite = std::move(star);
  fx.growSeconds = 0.12f;
  fx.endSize = 0.35f;
  fx.fadeOut = 0.45f;
  fx.homing = false;
}

void FlyInto(ParticleEffect& fx, SpritePtr picture, int count, Vector3 target, float size) {
  OneShot(fx, count);
  fx.direction = {0, 1, 0};
  fx.spread = 75;
  fx.emitRadius = 40;
  fx.speed = {700, 1300};
  fx.drag = 3.2f;
  fx.gravity = {0, -900, 0};
  fx.lifetime = {5, 5};  // the flight decides
  fx.size = {size * 0.85f, size};
  fx.aspect = {1, 1};
  fx.rotation = {-15, 15};
  fx.spin = {-40, 40};
  fx.flip = {1.2f, 2.2f};  // a tossed coin turning over
  fx.sway = {0, 0};
  fx.colors = {Color::white()};
  fx.sprite = std::move(picture);
  fx.growSeconds = 0.22f;
  fx.endSize = 1;
  fx.fadeOut = 0;
  fx.homing = true;
  fx.target = target;
  // They leave one after another, the last about half a second after the first.
  fx.homingDelay = {0.35f, 0.35f + 0.04f * static_cast<float>(std::min(count, 14))};
  fx.homingSeconds = 0.45f;
  fx.arriveSize = 0.55f;
}

void Shimmer(ParticleEffect& fx, Color color, Vector2 extents, float perSecond, float size) {
  fx.maxParticles = std::max(fx.maxParticles, 16);
  fx.burst = 0;
  fx.rate = perSecond;
  fx.duration = 1;
  fx.loop = true;
  fx.planar = true;
  fx.emitRadius = 0;
  fx.emitExtents = {extents.x, extents.y, 0};
  fx.speed = {0, 8};
  fx.drag = 0;
  fx.gravity = {};
  fx.lifetime = {0.6f, 1.0f};
  fx.size = {size * 0.55f, size};
  fx.aspect = {1, 1};
  fx.rotation = {-15, 15};
  fx.spin = {-60, 60};
  fx.flip = {0, 0};
  fx.sway = {0, 0};
  fx.colors = {color, Color::white()};
  fx.sprite = TwinkleSprite();
  fx.growSeconds = 0.3f;
  fx.endSize = 0.3f;
  fx.fadeIn = 0;
  fx.fadeOut = 0.55f;
  fx.homing = false;
}

}  // namespace ss::effects
