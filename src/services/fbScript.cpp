/*
 * Turns the game's calls into events for the installed analytics service. The public reporters all
 * end in one of two helpers, Progression for levels and Design for named events, which look the
 * service up on each call. Awake settles which copy is live and initializes the service, so it has
 * to run before the first report.
 */
#include "services/fbScript.h"

#include "platform/core/Engine.h"
#include "platform/services/Analytics.h"

namespace ss {
namespace {

// The service is outside the game: with none installed (tests, development scenes) the
// events go nowhere.
void Progression(ProgressionStatus status, int level) {
  if (Analytics* analytics = Analytics::Current()) analytics->ProgressionEvent(status, fbScript::ProgressionName(level));
}

void Design(const std::string& name) {
  if (Analytics* analytics = Analytics::Current()) analytics->DesignEvent(name);
}

}  // namespace

// Level 7 becomes "Level 7". Start, fail and complete share this name, so only the status tells
// them apart.
std::string fbScript::ProgressionName(int level) { return "Level " + std::to_string(level); }

void fbScript::Awake() {
  if (fbScript* live = instance.get(); live && live != this) {
    Destroy(gameObject());
    // Returning here keeps a later copy from initializing the service again.
    return;
  }
  instance = this;
  DontDestroyOnLoad(gameObject());
  // Before the first frame, and before any other component of the scene can report.
  if (Analytics* analytics = Analytics::Current()) analytics->Initialize();
}

void fbScript::OnDestroy() {
  // A later copy is destroyed while another is live, and must leave that reference alone.
  if (instance.get() == this) instance.reset();
}

void fbScript::levelStarted(int level) { Progression(ProgressionStatus::Start, level); }
void fbScript::levelFailed(int level) { Progression(ProgressionStatus::Fail, level); }
void fbScript::levelFinished(int level) { Progression(ProgressionStatus::Complete, level); }

void fbScript::designEvents(const std::string& param) { Design(param); }

void fbScript::abTestEvent(const std::string& param) { StartCoroutine(abTestEventNow(param)); }

// The parameter is taken by value because the coroutine outlives the call: a reference could
// dangle after the wait.
Routine fbScript::abTestEventNow(std::string param) {
  co_await WaitForSeconds(kCohortDelay);
  designEvents(param);
}

// The names are sent exactly as spelled, mixed capitals included, so altering one would split its
// event into two.
void fbScript::interstitialShown() { Design("interstitial_shown"); }
void fbScript::interstitialClicked() { Design("interstitial_Clicked"); }
void fbScript::interstitialDismissed() { Design("interstitial_Dismissed"); }
void fbScript::rewardedAdShown() { Design("rewarded_shown"); }
void fbScript::rewardedAdClicked() { Design("rewarded_Clicked"); }
void fbScript::rewardedAdDismissed() { Design("rewarded_Dismissed"); }
void fbScript::bannerAdShown() { Design("banner_Shown"); }
void fbScript::bannerAdClicked() { Design("banner_Clicked"); }
void fbScript::gdpr(const std::string& param) { Design("gdpr_" + param); }

}  // namespace ss
