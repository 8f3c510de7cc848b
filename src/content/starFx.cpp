#include "content/starFx.h"

#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTweens.h"

namespace ss {

void starFx::Start() {
  if (GameObject* star = activeT.get()) {
    star->SetActive(true);
    Transform& t = star->transform();
    t.SetLocalScale(Vector3::one());
    Tweens::PunchScale(t, Vector3(0.45f, 0.45f, 0.45f), 0.4f, 6, 0.6f);
  }
  // The ring is a picture of its own, so growing it leaves the particles their size.
  Image* ring = gameObject()->GetComponent<Image>();
  for (int i = 0; !ring && i < transform().childCount(); ++i)
    ring = transform().GetChild(i)->gameObject().GetComponent<Image>();
  if (!ring) return;
  Transform& t = ring->transform();
  t.SetLocalScale(Vector3(0.5f, 0.5f, 1));
  Tweens::Scale(t, Vector3(1.8f, 1.8f, 1), kBurstSeconds).SetEase(Ease::OutQuad);
  ring->color.a = 1;
  Tweens::FadeTo(*ring, 0.0f, kBurstSeconds).SetEase(Ease::InQuad);
}

}  // namespace ss
