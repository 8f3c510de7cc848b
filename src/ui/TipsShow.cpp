/*
 * Shows the text and restarts the wait; the old routine is stopped first, since it would hide the
 * object before the new time ran out.
 */
#include "ui/TipsShow.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"

namespace ss {

void TipsShow::Show(const std::string& text, float time) {
  gameObject()->SetActive(true);
  if (showing_.running()) StopCoroutine(showing_);
  showing_ = StartCoroutine(ShowFor(text, time));
}

Routine TipsShow::ShowFor(std::string text, float time) {
  if (Label* label = tips.get()) label->SetText(std::move(text));
  co_await WaitForSeconds(time);
  gameObject()->SetActive(false);
}

}  // namespace ss
