#pragma once
// The pictures of the finished ice cream: when the match panel opens, the match camera
// films the creation into its target (the controller's matchTexture, which the card
// shows and the archive reads) and the album camera into its own (photoTexture). Each
// is drawn once per opening, at the end of that frame's updates, not every frame.
#include "platform/core/GameObject.h"

namespace ss {

class Camera;

class MatchView final : public Component {
  SS_COMPONENT(MatchView)

 public:
  Ref<Camera> matchCam;
  Ref<Camera> photoCam;

  // Times the pictures were taken (tests, reports).
  int renders() const { return renders_; }

 protected:
  void OnEnable() override { pending_ = true; }
  void LateUpdate() override;

 private:
  bool pending_ = false;
  int renders_ = 0;
};

}  // namespace ss
