#pragma once
// The gallery panel's channel rule: on the "vivo" channel the panel shows the contact
// text and closes the banner while it is open (and opens the banner again when it
// closes); on every other channel the contact text is hidden and the banner untouched.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace ss {

class GameObject;
class PublisherPort;

class galleryPanel_scr final : public Component {
  SS_COMPONENT(galleryPanel_scr)

 public:
  Ref<GameObject> emailTxt;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The controller's publisher: the channel and the banner.
  PublisherPort* Publisher() const;
  bool IsVivo() const;
};

}  // namespace ss
