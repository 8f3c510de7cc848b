#include "content/CoinFlight.h"

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"

namespace ss {

void CoinFlight::OnEnable() {
  RectTransform* self = gameObject()->GetComponent<RectTransform>();
  Transform& root = transform();
  const int count = root.childCount();
  // The landing point in this effect's own units, from the last layout of both.
  Vector2 land = origin + Vector2(0, 900);
  if (RectTransform* t = target.get(); t && self && t->canvas() && self->canvas())
    land = t->canvasBounds().center() - self->canvasBounds().center();
  for (int i = 0; i < count; ++i) {
    Transform& coin = *root.GetChild(i);
    Tweens::Kill(&coin.gameObject());
    // A fixed fan of directions, so every showing looks alike.
    const float angle = Mathf::PI * (0.15f + 0.7f * static_cast<float>(i) / std::max(1, count - 1));
    const float reach = spread * (0.7f + 0.3f * static_cast<float>((i * 5) % 3) / 2.0f);
    const Vector3 burst(origin.x + std::cos(angle) * reach, origin.y + std::sin(angle) * reach * 0.8f, 0);
    coin.SetLocalPosition(Vector3(origin.x, origin.y, 0));
    coin.SetLocalScale(Vector3(0.3f, 0.3f, 1));
    coin.gameObject().SetActive(true);
    const float delay = kStagger * static_cast<float>(i);
    Tweens::NewSequence(&coin.gameObject())
        .Append(Tweens::MoveLocal(coin, burst, kBurstSeconds).SetEase(Ease::OutQuad))
        .Join(Tweens::Scale(coin, Vector3::one(), kBurstSeconds).SetEase(Ease::OutBack))
        .AppendInterval(delay)
        .Append(Tweens::MoveLocal(coin, Vector3(land.x, land.y, 0), kFlightSeconds).SetEase(Ease::InCubic))
        .Join(Tweens::Scale(coin, Vector3(0.6f, 0.6f, 1), kFlightSeconds).SetEase(Ease::InQuad));
  }
  const float total = kBurstSeconds + kStagger * static_cast<float>(count) + kFlightSeconds;
  Ref<GameObject> go = gameObject();
  Invoke(
      [go] {
        if (GameObject* fx = go.get()) fx->SetActive(false);
      },
      total);
}

}  // namespace ss
