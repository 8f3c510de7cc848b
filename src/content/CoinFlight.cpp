#include "content/CoinFlight.h"

#include "platform/effects/EffectPresets.h"
#include "platform/ui/RectTransform.h"

namespace ss {

void CoinFlight::OnEnable() {
  auto* fx = gameObject()->GetComponent<ParticleEffect>();
  if (!fx) fx = gameObject()->AddComponent<ParticleEffect>();
  // Straight up off the screen until the counter and this effect are laid out.
  const Vector2 up = origin + Vector2(0, 1200);
  effects::FlyInto(*fx, coin, coins, Vector3(up.x, up.y, 0));
  fx->emitCentre = Vector3(origin.x, origin.y, 0);
  fx->end = EffectEnd::Deactivate;
  // The effect plays at its first step this frame, with these settings.
  fx->Play();
  aimed_ = Aim();
}

void CoinFlight::Update() {
  if (!aimed_) aimed_ = Aim();
}

bool CoinFlight::Aim() {
  auto* fx = gameObject()->GetComponent<ParticleEffect>();
  RectTransform* self = gameObject()->GetComponent<RectTransform>();
  RectTransform* t = target.get();
  if (!fx || !self || !t || !t->canvas() || !self->canvas()) return false;
  const Vector2 land = t->canvasBounds().center() - self->canvasBounds().center();
  fx->target = Vector3(land.x, land.y, 0);
  return true;
}

}  // namespace ss
