/*
 * Routes the controller's reports to two live components, fbScript for events and level progress
 * and UmengAnalytics for level statistics. The instance is fetched inside each call, so nothing
 * here has to be set up first or kept.
 */
#include "services/AnalyticsReporting.h"

#include "services/UmengAnalytics.h"
#include "services/fbScript.h"

namespace ss {

void AnalyticsReporting::ReportCohort(const std::string&, const std::string& cohort) {
  // abTestEventNow is a coroutine, so calling it is not enough: StartCoroutine has to run it.
  if (fbScript* fb = fbScript::instance.get()) fb->StartCoroutine(fb->abTestEventNow(cohort));
}

void AnalyticsReporting::ReportLevelEntry(int level) {
  if (UmengAnalytics* umeng = UmengAnalytics::instance.get()) umeng->LevelEnter(level);
}

void AnalyticsReporting::ReportLevelStart(int level) {
  if (fbScript* fb = fbScript::instance.get()) fb->levelStarted(level);
}

void AnalyticsReporting::ReportLevelEnd(int level) {
  if (fbScript* fb = fbScript::instance.get()) fb->levelFinished(level);
}

void AnalyticsReporting::ReportLevelStatus(int, const std::string& status) {
  if (UmengAnalytics* umeng = UmengAnalytics::instance.get()) umeng->LevelStatus(status);
}

void AnalyticsReporting::ReportDesignEvent(const std::string& name) {
  if (fbScript* fb = fbScript::instance.get()) fb->designEvents(name);
}

}  // namespace ss
