/*
 * Turns analytics calls into event records and appends them to a shared sink; with a null sink a
 * call does nothing.
 */
#include "services/LocalAnalytics.h"

namespace ss {
namespace {

constexpr const char* kReceiver = "analytics";

}  // namespace

LocalAnalytics::LocalAnalytics(std::shared_ptr<EventSink> sink) : sink_(std::move(sink)) {}

const char* LocalAnalytics::StatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start:
      return "start";
    case ProgressionStatus::Complete:
      return "complete";
    case ProgressionStatus::Fail:
      return "fail";
  }
  // Reached when no case matches, so the label is still a valid string.
  return "start";
}

// Marks where a run's reports begin.
void LocalAnalytics::Initialize() {
  if (sink_) sink_->Append({kReceiver, "initialize", "", "", false});
}

void LocalAnalytics::ProgressionEvent(ProgressionStatus status, const std::string& name) {
  // The last field says a label is present; with false the events file writes null instead.
  if (sink_) sink_->Append({kReceiver, "progression", name, StatusName(status), true});
}

void LocalAnalytics::DesignEvent(const std::string& name) {
  if (sink_) sink_->Append({kReceiver, "design", name, "", false});
}

}  // namespace ss
