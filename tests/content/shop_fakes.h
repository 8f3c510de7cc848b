/*
 * Records what the game sends to four of its ports and lets a test decide the answers. A test
 * fills the set of ready positions, presses a button, then reads the public vectors. Rewarded
 * requests stay unanswered until the test calls a stored callback with true or false. The fakes
 * are held by shared pointers, so the test and the game manager work on the same objects, and they
 * have to be installed again on the manager of a newly loaded scene.
 */
#pragma once
// Ports the shop tests put in place of the scene's: a publisher whose rewarded positions
// are ready when the test says, an ad facade that keeps the rewarded requests and their
// callbacks for the test to answer, analytics and haptics that note what reached them.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/GamePorts.h"
#include "core/gameManager.h"

namespace ss::test {

class ReadyPublisher final : public PublisherPort {
 public:
  std::set<std::string> ready;
  bool Present() const override { return true; }
  std::string ChannelName() const override { return "local"; }
  void ReportCustomEvent(const std::string&) override {}
  void ReportLevel(const std::string&, const std::string&) override {}
  bool ShowMoreGames() const override { return false; }
  bool HasExitDialog() const override { return false; }
  void OpenExitDialog() override {}
  // Looked up on each call, so a change to the set counts from the next question on. Nothing tells
  // the game about it.
  bool IsReady(const std::string& position) const override { return ready.count(position) > 0; }
  void OpenAd(const std::string&, Ref<GameObject>, bool) override {}
  void CloseAd(const std::string&) override {}
  void OpenStorePage(const std::string&) override {}
};

class HeldRewards final : public AdFacadePort {
 public:
  std::vector<std::string> positions;
  std::vector<RewardCallback> pending;
  void BindController(gameManager&) override {}
  void MarkFirstSession() override {}
  void ShowPacedInterstitial() override {}
  // Notes the name only. A request made this way has no entry in pending, so the indexes of the
  // two vectors match only while OpenRewarded alone is used.
  void ShowRewardedVideo(const std::string& request) override { positions.push_back(request); }
  void OpenRewarded(const std::string& position, RewardCallback done) override {
    positions.push_back(position);
    pending.push_back(std::move(done));
  }
};

class NotedAnalytics final : public AnalyticsPort {
 public:
  std::vector<std::string> design;
  void ReportCohort(const std::string&, const std::string&) override {}
  void ReportLevelEntry(int) override {}
  void ReportLevelStart(int) override {}
  void ReportLevelEnd(int) override {}
  void ReportLevelStatus(int, const std::string&) override {}
  void ReportDesignEvent(const std::string& name) override { design.push_back(name); }
};

class NotedHaptics final : public FeedbackPort {
 public:
  std::vector<HapticKind> played;
  bool HapticsOn() const override { return true; }
  void SetHapticsOn(bool) override {}
  void Haptic(HapticKind kind) override { played.push_back(kind); }
  void PlaySound(const std::string&) override {}
  void StopSound(const std::string&) override {}
};

// Each new value makes four empty recorders, while a copy shares those of its source.
struct ShopFakes {
  std::shared_ptr<ReadyPublisher> publisher = std::make_shared<ReadyPublisher>();
  std::shared_ptr<HeldRewards> ads = std::make_shared<HeldRewards>();
  std::shared_ptr<NotedAnalytics> analytics = std::make_shared<NotedAnalytics>();
  std::shared_ptr<NotedHaptics> haptics = std::make_shared<NotedHaptics>();

  // Replaces these four ports and leaves the others, such as meta, as the scene set them.
  void InstallOn(gameManager& gm) const {
    gm.ports.publisher = publisher;
    gm.ports.ads = ads;
    gm.ports.analytics = analytics;
    gm.ports.feedback = haptics;
  }
};

}  // namespace ss::test
