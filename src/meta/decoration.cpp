/*
 * Gives every direct child its own tween sequence at start, so the pieces land one after another
 * without any per-frame code.
 */
#include "meta/decoration.h"

#include "meta/scatterScript.h"
#include "platform/tween/Tweens.h"

namespace ss {

void decoration::Start() {
  Transform& root = transform();
  for (int i = 0; i < root.childCount(); ++i) {
    Transform* piece = root.GetChild(i);
    GameObject* go = &piece->gameObject();
    Vector3 at = piece->localPosition();
    const float y = at.y;
    at.y = y + kDropHeight;
    piece->SetLocalPosition(at);
    Ref<GameObject> shown = go;
    // With the defaults, a piece resting at height 1 starts at 101, reaches -1 after 0.5 s and is
    // back at 1 after another 0.1 s. Piece 3 begins 0.6 s after piece 0.
    Tweens::NewSequence(go)
        .Append(Tweens::MoveLocalY(*piece, y - kOvershoot, speed).SetEase(Ease::Linear))
        .Append(Tweens::MoveLocalY(*piece, y, speed / 5).SetEase(Ease::Linear))
        .SetDelay(delay * static_cast<float>(i))
        .OnStart([shown] {
          if (GameObject* p = shown.get()) p->SetActive(true);
        })
        .OnComplete([shown] {
          if (GameObject* p = shown.get())
            if (auto* scatter = p->GetComponent<scatterScript>()) scatter->spawnObjs();
        });
  }
}

}  // namespace ss
