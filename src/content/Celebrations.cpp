/*
 * Builds confetti, sparkle and star effects under a parent object from particle presets. Child
 * effects are created inactive through Effect, set up by a preset and then activated. The two
 * confetti functions also set up one effect on the parent itself, which they don't activate; it
 * ends by deactivating. Each function derives its children's seeds from the caller's seed, so one
 * number fixes the whole set.
 */
#include "content/Celebrations.h"

#include <array>

#include "content/GameLook.h"
#include "platform/effects/EffectPresets.h"
#include "platform/ui/UiBuild.h"

namespace ss::celebrate {

namespace {

// Confetti in the shop's colours, the gold and the gem violet among them.
const std::array<Color, 7>& Palette() {
  static const std::array<Color, 7> colours = {look::kPrimary,      look::kSecondary, look::kMoney, look::kCounterFront,
                                               look::kGem,          look::kAwning,    look::kGemHighlight};
  return colours;
}

}  // namespace

// Returns the effect on an inactive object, so that it can't start before its preset is applied;
// the caller must call SetActive(true) once it is configured.
ParticleEffect* Effect(const std::string& name, GameObject* parent, Vector2 at, std::uint32_t seed, EffectEnd end) {
  RectTransform* rect = ui::CreateRect(name, parent, {0, 0}, at);
  rect->gameObject()->SetActive(false);
  auto* fx = rect->gameObject()->AddComponent<ParticleEffect>();
  fx->seed = seed;
  fx->end = end;
  return fx;
}

void ConfettiCannons(GameObject* parent, Vector2 centre, std::uint32_t seed) {
  const float halfW = look::kCanvasWidth * 0.5f, halfH = look::kCanvasHeight * 0.5f;
  // Runs for -1 (left) and 1 (right). The cannons get seed + 1 and seed + 3, which keeps them
  // apart from each other and from the centre pop, which uses seed itself.
  for (int side = -1; side <= 1; side += 2) {
    // From just below the lower corner, up and in across the screen.
    ParticleEffect* cannon = Effect(side < 0 ? "cannonLeft" : "cannonRight", parent,
                                    {static_cast<float>(side) * (halfW - 30), -halfH - 40},
                                    seed + static_cast<std::uint32_t>(side + 2));
    // The x direction is opposite in sign to the side: the left cannon gets 0.3 and the right one
    // -0.3, so both lean inwards.
    effects::Confetti(*cannon, Palette(), 90, Vector3(-0.3f * static_cast<float>(side), 1, 0), 10, 1.6f);
    cannon->gameObject()->SetActive(true);
  }
  // An effect already on the parent is reused, so calling again reconfigures it instead of adding
  // a second one.
  auto* pop = parent->GetComponent<ParticleEffect>();
  if (!pop) pop = parent->AddComponent<ParticleEffect>();
  effects::Confetti(*pop, Palette(), 70, Vector3(0, 1, 0), 180, 0.55f);
  pop->emitCentre = {centre.x, centre.y, 0};
  pop->lifetime = {2.8f, 3.8f};  // the last to go, so every piece has landed when it hides
  pop->seed = seed;
  pop->end = EffectEnd::Deactivate;
}

void ConfettiRain(GameObject* parent, Vector2 centre, std::uint32_t seed) {
  const float halfW = look::kCanvasWidth * 0.5f, halfH = look::kCanvasHeight * 0.5f;
  auto* rain = parent->GetComponent<ParticleEffect>();
  if (!rain) rain = parent->AddComponent<ParticleEffect>();
  // The preset comes first because the assignments below adjust what it sets up. Its count is 0
  // since the rain is emitted over time: 150 a second for 1.4 seconds is 210 pieces, under the cap
  // of 260.
  effects::Confetti(*rain, Palette(), 0, Vector3(0, -1, 0), 25, 0.15f);
  rain->maxParticles = 260;
  rain->rate = 150;
  rain->duration = 1.4f;
  rain->emitCentre = {0, halfH + 40, 0};
  rain->emitExtents = {halfW, 20, 0};
  rain->emitRadius = 0;
  rain->lifetime = {3.0f, 3.8f};
  rain->fadeOut = 0.15f;
  rain->seed = seed;
  rain->end = EffectEnd::Deactivate;

  ParticleEffect* burst = Effect("burst", parent, centre, seed + 1);
  effects::Confetti(*burst, Palette(), 60, Vector3(0, 1, 0), 180, 0.45f);
  burst->gameObject()->SetActive(true);
  ParticleEffect* glints = Effect("glints", parent, centre, seed + 2);
  effects::Sparkles(*glints, look::kMoney, 14, 260, 70);
  glints->gameObject()->SetActive(true);
}

void StarBurst(GameObject* parent, const IconSet& icons, float reach, std::uint32_t seed) {
  ParticleEffect* stars = Effect("stars", parent, {}, seed);
  effects::StarBurst(*stars, icons[Icon::Star], Color::white(), 8, reach);
  stars->gameObject()->SetActive(true);
  ParticleEffect* glints = Effect("glints", parent, {}, seed + 1);
  // Both distances scale with reach and add up to it: a reach of 200 gives 90 and 110.
  effects::Sparkles(*glints, look::kMoney, 5, reach * 0.45f, reach * 0.55f);
  glints->gameObject()->SetActive(true);
}

}  // namespace ss::celebrate
