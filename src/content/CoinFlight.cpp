#include "content/CoinFlight.h"

#include "platform/effects/EffectPresets.h"
#include "platform/ui/RectTransform.h"

namespace ss {

void CoinFlight::OnEnable() {
  auto* fx = gameObject()->GetComponent<ParticleEffect>();
  if (!fx) fx = gameObject()->AddComponent<ParticleEffect>();
  RectTransform* self = gameObject()->GetComponent<RectTransform>();
  // The landing point in this effect's own units, from the last layout of both; straight
  // up off the screen when the counter is not laid out.
  Vector2 land = origin + Vector2(0, 1200);
  if (RectTransform* t = target.get(); t && self && t->canvas() && self->canvas())
    land = t->canvasBounds().center() - self->canvasBounds().center();
  effects::FlyInto(*fx, coin, coins, Vector3(land.x, land.y, 0));
  fx->emitCentre = Vector3(origin.x, origin.y, 0);
  fx->end = EffectEnd::Deactivate;
  // The effect plays at its first step this frame, with these settings.
  fx->Play();
}

}  // namespace ss
