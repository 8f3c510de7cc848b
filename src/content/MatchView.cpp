/*
 * Turns one pending flag into one render of each camera that has a target texture.
 */
#include "content/MatchView.h"

#include "platform/render/Camera.h"

namespace ss {

void MatchView::LateUpdate() {
  if (!pending_) return;
  pending_ = false;
  for (Camera* camera : {matchCam.get(), photoCam.get()})
    if (camera && camera->targetTexture) camera->Render();
  ++renders_;
}

}  // namespace ss
