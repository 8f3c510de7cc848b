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
  Transform& ring = transform();
  ring.SetLocalScale(Vector3(0.5f, 0.5f, 1));
  Tweens::Scale(ring, Vector3(1.8f, 1.8f, 1), kBurstSeconds).SetEase(Ease::OutQuad);
  if (auto* image = gameObject()->GetComponent<Image>()) {
    image->color.a = 1;
    Tweens::FadeTo(*image, 0.0f, kBurstSeconds).SetEase(Ease::InQuad);
  }
}

}  // namespace ss
