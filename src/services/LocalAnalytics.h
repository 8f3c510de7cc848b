#pragma once
// The analytics service the game ships: no network, every event goes to the events file
// as a record of the receiver "analytics" (docs/analytics.md).
#include <memory>
#include <string>

#include "platform/services/Analytics.h"
#include "platform/services/EventSink.h"

namespace ss {

class LocalAnalytics final : public Analytics {
 public:
  explicit LocalAnalytics(std::shared_ptr<EventSink> sink);

  void Initialize() override;
  // Type "progression", the progression name as name, "start", "complete" or "fail" as label.
  void ProgressionEvent(ProgressionStatus status, const std::string& name) override;
  // Type "design", the event name, no label.
  void DesignEvent(const std::string& name) override;

  static const char* StatusName(ProgressionStatus status);

 private:
  std::shared_ptr<EventSink> sink_;
};

}  // namespace ss
