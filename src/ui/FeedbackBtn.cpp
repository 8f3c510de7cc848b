#include "ui/FeedbackBtn.h"

#include "platform/core/GameObject.h"
#include "platform/services/Publisher.h"
#include "ui/CommonTools.h"

namespace ss {

const std::string& FeedbackBtn::FeedbackInfo() {
  if (feedbackInfo) return *feedbackInfo;
  std::optional<std::string> text;
  if (Publisher* publisher = Publisher::Current()) text = publisher->LocalConfig("Feedback");
  // No publisher, or no such value in its configuration: the shipped file.
  if (!text) text = CommonTools::GetStrFromStreamAsset("Feedback.txt");
  feedbackInfo = std::move(text);
  return *feedbackInfo;
}

void FeedbackBtn::Awake() { gameObject()->SetActive(!FeedbackInfo().empty()); }

}  // namespace ss
