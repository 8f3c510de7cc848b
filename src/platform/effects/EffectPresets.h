#pragma once
// The celebration looks the game uses, as settings of a ParticleEffect, in canvas units
// (a 1080 × 1920 reference screen, y up). Each sets the whole look and leaves the clock,
// the end and the seed to the caller.
#include <span>

#include "platform/effects/ParticleEffect.h"

namespace ss::effects {

// Paper pieces shot along `direction` (within `spread` degrees either side) that slow,
// tumble and flutter down; `power` scales how far they fly.
void Confetti(ParticleEffect& fx, std::span<const Color> palette, int pieces, Vector3 direction, float spread,
              float power = 1);
// Glints that pop in within `radius` of the origin and twinkle out.
void Sparkles(ParticleEffect& fx, Color color, int count, float radius, float size = 56);
// Small stars flung all round from the origin, spinning and shrinking as they slow.
void StarBurst(ParticleEffect& fx, SpritePtr star, Color tint, int count, float reach);
// Pictures (coins, gems) that burst up around the origin, hang a moment, then fly one
// after another into `target` and are gone; each spins like a tossed coin.
void FlyInto(ParticleEffect& fx, SpritePtr picture, int count, Vector3 target, float size = 84);
// An idle glint now and then within a box of half size `extents` (a shine over a button);
// loops until its object is hidden.
void Shimmer(ParticleEffect& fx, Color color, Vector2 extents, float perSecond, float size = 44);

}  // namespace ss::effects
