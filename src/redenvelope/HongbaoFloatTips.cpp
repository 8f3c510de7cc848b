/*
 * Shows a floating message by copying a template, filling in its text and starting a routine on
 * the copy. That routine waits, runs the rise and fade, and then destroys the copy, so the caller
 * has nothing to clean up. The text and its bubble sit under separate opacity groups, which are
 * faded together.
 */
#include "redenvelope/HongbaoFloatTips.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/RectTransform.h"

namespace ss::HongbaoStarter {
namespace {

constexpr float kMessageWidth = 760;  // the label's box in the template

}  // namespace

HongbaoFloatTips* HongbaoFloatTips::Show(const std::string& msg, float delayHideSeconds) {
  const GameObject* original = Resources::Load(kTemplate);
  if (!original) {
    Log::Error(std::string("red envelope: the template \"") + kTemplate + "\" is missing; the message is not shown");
    return nullptr;
  }
  GameObject* copy = Instantiate(original);
  // The template is built inactive, so the copy is switched on here to wake and take its sorting
  // orders.
  copy->SetActive(true);
  auto* tips = copy->GetComponent<HongbaoFloatTips>();
  if (!tips) {
    Log::Error(std::string("red envelope: the template \"") + kTemplate + "\" has no HongbaoFloatTips");
    Destroy(copy);
    return nullptr;
  }
  if (OpacityGroup* g = tips->canvasGroup.get()) g->alpha = 1;
  if (OpacityGroup* g = tips->canvasGroupMask.get()) g->alpha = 1;
  if (Label* l = tips->txtMsg.get()) {
    l->SetText(msg);
    if (RectTransform* b = tips->bubble.get()) {
      const auto lines = static_cast<float>(std::count(msg.begin(), msg.end(), '\n') + 1);
      // One line at font size 44 with a preferred width of 500 gives 580 by 117.6; a width of 900
      // is capped at 760 and gives 840. An empty message still counts as one line.
      b->sizeDelta = {std::min(l->preferredWidth(), kMessageWidth) + 80, lines * l->fontSize * 1.4f + 56};
    }
  }
  tips->StartCoroutine(tips->DelayHide(delayHideSeconds));
  return tips;
}

void HongbaoFloatTips::Awake() {
  if (Canvas* m = mask.get()) m->sortingOrder = kMaskOrder;
  if (Canvas* c = canvas.get()) c->sortingOrder = kCanvasOrder;
}

Routine HongbaoFloatTips::DelayHide(float seconds) {
  co_await WaitForSecondsRealtime(seconds);
  co_await HideRoutine();
  Destroy(gameObject());
}

Routine HongbaoFloatTips::HideRoutine() {
  // Held as a handle: the label could go while the routine waits.
  Ref<RectTransform> label = txtMsg.get() ? RectOf(txtMsg->gameObject()) : nullptr;
  // Fixed once before the loop, since a target taken from the moving label would keep running
  // ahead of it.
  const Vector2 target = label ? label->anchoredPosition() + Vector2{0, kRise} : Vector2{};
  // 100 units over 0.5 s is 200 a second, so a 0.02 s frame moves the label 4 units.
  const float speed = kRise / kHideSeconds;
  float t = 0;
  while (t < kHideSeconds) {
    if (RectTransform* rect = label.get()) {
      const Vector2 at = rect->anchoredPosition();
      const Vector2 to = target - at;
      const float left = to.magnitude(), step = speed * Time::unscaledDeltaTime();
      rect->SetAnchoredPosition(left <= step || left == 0 ? target : at + to * (step / left));
    }
    // Uses the time before this frame is added: the first pass gives 1, and t = 0.25 gives 0.5.
    // The loop ends at 0.5 s, and the copy is then destroyed.
    const float alpha = 1 - std::clamp(t / kHideSeconds, 0.0f, 1.0f);
    if (OpacityGroup* g = canvasGroup.get()) g->alpha = alpha;
    if (OpacityGroup* g = canvasGroupMask.get()) g->alpha = alpha;
    co_await WaitForEndOfFrame();
    t += Time::unscaledDeltaTime();
  }
}

}  // namespace ss::HongbaoStarter
