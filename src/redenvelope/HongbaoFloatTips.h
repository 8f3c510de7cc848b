#pragma once
// A short message over everything (even the publisher's cards): it stays for a while, then
// rises 100 units and fades out over 0.5 s, and goes. Each message is its own copy of the
// template "HongbaoStarterFloatTipCanvas". Real time throughout, so a paused game (time
// scale 0) does not hold it.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace ss {
class Canvas;
class Label;
class OpacityGroup;
class RectTransform;
}  // namespace ss

namespace ss::HongbaoStarter {

class HongbaoFloatTips final : public Component {
  SS_COMPONENT(HongbaoFloatTips)

 public:
  static constexpr const char* kTemplate = "HongbaoStarterFloatTipCanvas";
  static constexpr int kMaskOrder = 32766;
  static constexpr int kCanvasOrder = 32767;
  static constexpr float kHideSeconds = 0.5f;
  static constexpr float kRise = 100;

  Ref<Canvas> canvas, mask;
  Ref<OpacityGroup> canvasGroup, canvasGroupMask;
  Ref<Label> txtMsg;
  // The dark bubble under the message, sized to it when shown.
  Ref<RectTransform> bubble;

  // The new message's component (null, with an error line, without the template).
  static HongbaoFloatTips* Show(const std::string& msg, float delayHideSeconds);

 protected:
  void Awake() override;

 private:
  Routine DelayHide(float seconds);
  Routine HideRoutine();
};

}  // namespace ss::HongbaoStarter
