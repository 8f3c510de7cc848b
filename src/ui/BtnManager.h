#pragma once
// The service buttons: user agreement, privacy policy and more games, each a page the
// publisher opens. Without a publisher they only log.
#include "platform/core/Component.h"

namespace ss {

class BtnManager final : public Component {
  SS_COMPONENT(BtnManager)

 public:
  void OnClickAgreeMent();
  void BtnPrivacy();
  void OnClickGengDuoJingCai();
};

}  // namespace ss
