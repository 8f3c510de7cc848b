#pragma once
// The game's celebrations, built from the particle effects in the palette of the art
// direction: confetti cannons when a level is done, confetti rain when a decoration
// drops, star bursts where a star lights, coins flying into the money counter, glints.
// Each effect is a UI element of its own in canvas units; it plays when shown.
#include <cstdint>
#include <string>

#include "content/Icons.h"
#include "platform/effects/ParticleEffect.h"

namespace ss {

class RectTransform;

namespace celebrate {

// A particle effect on a new element at `at` under `parent`, hidden first so it is whole
// before it ever plays; the caller shows it (or its parent does).
ParticleEffect* Effect(const std::string& name, GameObject* parent, Vector2 at, std::uint32_t seed,
                       EffectEnd end = EffectEnd::Stop);

// Confetti shot up from both lower corners of the screen and popped from `centre`: the
// returned effect is `parent`'s own (the pop, the longest-lived), so `parent` hides itself
// once the last piece is gone.
void ConfettiCannons(GameObject* parent, Vector2 centre, std::uint32_t seed);
// Confetti raining from the top edge over the screen and bursting from `centre`; `parent`
// carries the rain and hides itself when it is over.
void ConfettiRain(GameObject* parent, Vector2 centre, std::uint32_t seed);
// Gold stars and glints flung out from the middle of `parent` (a star lighting up).
void StarBurst(GameObject* parent, const IconSet& icons, float reach, std::uint32_t seed);

}  // namespace celebrate
}  // namespace ss
