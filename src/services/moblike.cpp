#include "services/moblike.h"

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/services/Publisher.h"

namespace ss {
namespace {

// One row per reward request: its position, the design event sent when it is asked for
// (whatever the outcome) and the handler its result goes to.
struct RewardRow {
  const char* request;
  const char* position;
  const char* designEvent;
  void (moblike::*handler)(bool);
};

constexpr RewardRow kRewardRows[] = {
    {"decoration", "gold_tpql", "RewardedForMoney_MatchPanel", &moblike::CallBack1},
    {"mysteryBox", "double_tpql", "RewardedForMysterBox_MysteryPanel", &moblike::CallBack2},
    {"gems", "home_tpql", "RewardedForGems_ShopPanel", &moblike::CallBack3},
};

constexpr double kGemsReward = 100;

// The publisher holds one pause hook; the handle that takes it back lives as long as the
// process, so it always runs.
const RegistrationToken& PauseHookIssuer() {
  static const RegistrationToken token;
  return token;
}

void LogIsTrue(bool isTrue) { Log::Info(isTrue ? "isTrueTrue" : "isTrueFalse"); }

}  // namespace

Publisher* moblike::Sdk() { return Publisher::Current(); }

void moblike::Awake() {
  // A later load's copy leaves the run's bridge in place and removes itself.
  if (!ClaimSingleInstance(instance, this)) return;
  HookPause();
}

void moblike::OnDestroy() {
  pauseHook_.Reset();
  if (instance.get() == this) instance = nullptr;
}

void moblike::HookPause() {
  Publisher* sdk = Sdk();
  if (!sdk || (pauseHook_ && hookedSdk_ == sdk)) return;
  Ref<moblike> self = this;
  sdk->SetPauseHook([self](const std::string& param) {
    if (moblike* bridge = self.get()) bridge->gameState(param);
  });
  hookedSdk_ = sdk;
  pauseHook_ = PauseHookIssuer().Issue([sdk] {
    // Only the SDK still installed is told; one replaced since has no hook of ours.
    if (Publisher::Current() == sdk) sdk->SetPauseHook({});
  });
}

void moblike::showRewardedVideo(const std::string& param1) {
  Log::Info("rewardedVideoFor");
  rewardedVideoFor = param1;
  const RewardRow* row = nullptr;
  for (const RewardRow& r : kRewardRows)
    if (param1 == r.request) row = &r;
  if (!row) return;
  Log::Info(param1);
  if (gameManager* gm = gameManagerScript.get()) gm->ports.analytics->ReportDesignEvent(row->designEvent);
  Publisher* sdk = Sdk();
  if (!sdk) return;
  Ref<moblike> self = this;
  auto handler = row->handler;
  sdk->OpenAd(row->position, [self, handler](AdResult result) {
    if (moblike* bridge = self.get()) (bridge->*handler)(result == AdResult::Success);
  });
}

void moblike::CallBack1(bool isTrue) {
  LogIsTrue(isTrue);
  if (!isTrue) return;
  if (gameManager* gm = gameManagerScript.get()) gm->goToNxtLvlWithTribleReward();
}

void moblike::CallBack2(bool isTrue) {
  LogIsTrue(isTrue);
  if (!isTrue) return;
  if (gameManager* gm = gameManagerScript.get()) gm->playMysteryBoxAnimation();
}

void moblike::CallBack3(bool isTrue) {
  LogIsTrue(isTrue);
  if (!isTrue) return;
  if (gameManager* gm = gameManagerScript.get()) gm->addGem(kGemsReward);
}

void moblike::gameState(const std::string& param) {
  float level;
  if (param == "hide")
    level = 0;
  else if (param == "show")
    level = 1;
  else
    return;
  Time::SetTimeScale(level);
  Audio::SetMasterVolume(level);
}

void moblike::CheckAdAndOpenAd(const std::string& adName) {
  Publisher* sdk = Sdk();
  if (sdk && sdk->IsAdReady(adName)) sdk->OpenAd(adName, [](AdResult) {});
}

void moblike::OpenRewarded(const std::string& position, std::function<void(bool)> done) {
  Publisher* sdk = Sdk();
  if (!sdk) return;
  Ref<moblike> self = this;
  sdk->OpenAd(position, [self, done = std::move(done)](AdResult result) {
    if (self && done) done(result == AdResult::Success);
  });
}

}  // namespace ss
