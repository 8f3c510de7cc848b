/*
 * Copies the contact text into the label once, on waking.
 */
#include "ui/FeedBack.h"

#include "platform/ui/Label.h"
#include "ui/FeedbackBtn.h"

namespace ss {

void FeedBack::Awake() {
  if (Label* l = info.get()) l->SetText(FeedbackBtn::FeedbackInfo());
}

}  // namespace ss
