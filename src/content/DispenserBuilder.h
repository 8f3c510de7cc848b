#pragma once
// The soft-serve machine's parts, one builder for every scene that pours: the game, the
// pour-demo and the target-model bake. What a player pours, what the demo shows and what a
// model is baked from thereby come from the same dispenser, templates and wiring.
#include <cstdint>

#include "content/DispenserTuning.h"
#include "platform/core/GameObject.h"

namespace ss {

class CreamDispenser;
class CreamMachine;

// The strand skin a pour is dressed in: sides round the strand and world units between
// its rings. The bake's inputs name them, so a change here makes every model stale.
inline constexpr std::int32_t kStrandSkinSides = 14;
inline constexpr float kStrandSkinResolution = 0.05f;

// The "dispenser" object on the cone's axis at height `y`, its component carrying the
// tuning, and its first own child: the circling tap where the cream leaves the machine
// (no model of its own).
CreamDispenser* CreateTunedDispenser(const DispenserTuning& tuning, float y);

// The machine head, the dispenser's second own child: wide and deep enough to hide the
// circling tap on every radius, so the cream reads as pouring from under the machine. The
// handles on its face are the flavours' taps (d.taps), tinted with their tap colours when
// the dispenser starts. `y` is the dispenser's height.
void BuildDispenserHead(CreamDispenser& d, float y);

// The inactive templates the dispenser copies: a drop, and a strand with its skin.
GameObject* CreateParticleTemplate();
GameObject* CreateStrandTemplate();
// Both templates and the cream material, set on the dispenser.
void BuildCreamTemplates(CreamDispenser& d);

// The renderer that feeds the skins and the stack machine that shapes and ends the pour,
// each wired to the dispenser both ways. Returns the machine (its stack radii unset).
CreamMachine* WireCreamParts(CreamDispenser& d);

}  // namespace ss
