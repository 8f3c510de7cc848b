#pragma once
// The controller's analytics port, served by the single-instance reporting components:
// progression, design and cohort events through fbScript, the level statistics through
// UmengAnalytics. A report made while a component has no live instance (a scene built
// without them) is dropped.
#include <string>

#include "core/GamePorts.h"

namespace ss {

class AnalyticsReporting final : public AnalyticsPort {
 public:
  // abTestEventNow on fbScript.instance: the event follows 2 s later.
  void ReportCohort(const std::string& key, const std::string& cohort) override;
  // UmengAnalytics.LevelEnter.
  void ReportLevelEntry(int level) override;
  // fbScript.levelStarted / levelFinished.
  void ReportLevelStart(int level) override;
  void ReportLevelEnd(int level) override;
  // UmengAnalytics.LevelStatus (status "1" also reports the level's duration).
  void ReportLevelStatus(int level, const std::string& status) override;
  // fbScript.designEvents.
  void ReportDesignEvent(const std::string& name) override;
};

}  // namespace ss
