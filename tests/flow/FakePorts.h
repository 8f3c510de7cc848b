/*
 * Each fake holds the record by reference, so the record must outlive every fake built on it.
 * Because they all append to the same list, the order of calls made through different ports can be
 * compared by position. Questions such as readiness or price are answered from public fields at
 * the moment of the call and are not recorded, so a test may change an answer midway. Callbacks
 * handed to a fake are dropped, so whatever waits for one stays waiting unless the test acts
 * itself.
 */
#pragma once
// Ports of the controller that record every call, with its argument and the engine time
// it came at, into one shared record: the tests check both what the level flow asked of
// the outside and when. Each fake answers from plain settings (channel, ready ads, the
// haptics switch) the test sets.
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/GamePorts.h"
#include "core/MeshRecorder.h"
#include "core/gameManager.h"
#include "platform/core/Engine.h"

namespace ss::test {

// One outside call: what was asked, its argument, and the engine time it was asked at.
struct PortCall {
  // A tag chosen by the fake, often not the method's name: CheckShowHongbao records "hongbao".
  std::string what;
  // Empty for calls without an argument. Two arguments are joined into one text, with "|" or "="
  // between them.
  std::string arg;
  double time = 0;
};

// Keeps calls in the order they were made; the searches walk the list from the front and match
// texts exactly.
class CallRecord {
 public:
  // The time is read here, when the call arrives. Calls that carry the same time can still be told
  // apart by their position.
  void Add(std::string what, std::string arg = {}) { calls.push_back({std::move(what), std::move(arg), Time::time()}); }
  int Count(const std::string& what) const {
    int n = 0;
    for (const auto& c : calls) n += c.what == what;
    return n;
  }
  // The argument must be spelled as the fake joined it: a status "win" for level 3 is found under
  // "3=win", not under "3".
  int Count(const std::string& what, const std::string& arg) const {
    int n = 0;
    for (const auto& c : calls) n += c.what == what && c.arg == arg;
    return n;
  }
  // Leaving arg out accepts any argument, while an empty string matches only calls recorded with
  // an empty one. The pointer leads into the vector, so a later Add or Clear can leave it
  // dangling; copy what is needed before the flow runs on.
  const PortCall* First(const std::string& what, std::optional<std::string> arg = std::nullopt) const {
    for (const auto& c : calls)
      if (c.what == what && (!arg || c.arg == *arg)) return &c;
    return nullptr;
  }
  // Position of the first such call, or −1.
  int IndexOf(const std::string& what, std::optional<std::string> arg = std::nullopt) const {
    for (std::size_t i = 0; i < calls.size(); ++i)
      if (calls[i].what == what && (!arg || calls[i].arg == *arg)) return static_cast<int>(i);
    // This is smaller than every real position, so a test that one call came before another should
    // also check that the first was made at all.
    return -1;
  }
  // Lets a test count only what follows; positions start again at 0.
  void Clear() { calls.clear(); }
  std::vector<PortCall> calls;
};

// Starts as a present publisher with statistics on the "local" channel, with no ad ready and
// neither a more-games entry nor an exit dialog.
class FakePublisher final : public PublisherPort {
 public:
  explicit FakePublisher(CallRecord& r) : r_(r) {}
  bool present = true;
  bool statistics = true;
  std::string channel = "local";
  bool moreGames = false;
  bool exitDialog = false;
  std::set<std::string> ready;

  bool Present() const override { return present; }
  // Needs both switches: with present off the answer is no, even though statistics stays true.
  bool StatisticsPresent() const override { return present && statistics; }
  std::string ChannelName() const override { return channel; }
  void ReportCustomEvent(const std::string& name) override { r_.Add("event", name); }
  // The separator stays when the value is empty, so level "L_3" without a value is recorded as
  // "L_3|".
  void ReportLevel(const std::string& levelName, const std::string& value) override {
    r_.Add("reportLevel", levelName + "|" + value);
  }
  bool ShowMoreGames() const override { return moreGames; }
  bool HasExitDialog() const override { return exitDialog; }
  void OpenExitDialog() override { r_.Add("exitDialog"); }
  bool IsReady(const std::string& position) const override { return ready.count(position) > 0; }
  // The flag selects the tag, so counting "openAd" leaves out the requests that wait until an ad
  // is ready.
  void OpenAd(const std::string& position, Ref<GameObject> rect, bool whenReady) override {
    r_.Add(whenReady ? "openAdWhenReady" : "openAd", position);
    // Overwritten by every request, so a later ad opened without a placeholder clears it.
    lastRect = rect;
  }
  void CloseAd(const std::string& position) override { r_.Add("closeAd", position); }
  void OpenStorePage(const std::string& packageId) override { r_.Add("storePage", packageId); }
  Ref<GameObject> lastRect;

 private:
  CallRecord& r_;
};

class FakeAds final : public AdFacadePort {
 public:
  explicit FakeAds(CallRecord& r) : r_(r) {}
  // Keeps the controller it was given, so a test can check which one was bound as well as when.
  void BindController(gameManager& gm) override {
    r_.Add("bindController");
    bound = &gm;
  }
  void MarkFirstSession() override { r_.Add("firstSession"); }
  void ShowPacedInterstitial() override { r_.Add("pacedInterstitial"); }
  void ShowRewardedVideo(const std::string& request) override { r_.Add("rewarded", request); }
  // The reward callback is not kept or called: asking for the video never grants the reward here.
  void OpenRewarded(const std::string& position, RewardCallback) override { r_.Add("openRewarded", position); }
  Ref<gameManager> bound;

 private:
  CallRecord& r_;
};

class FakeAnalytics final : public AnalyticsPort {
 public:
  explicit FakeAnalytics(CallRecord& r) : r_(r) {}
  void ReportCohort(const std::string& key, const std::string& cohort) override {
    r_.Add("cohort", key + "=" + cohort);
  }
  void ReportLevelEntry(int level) override { r_.Add("levelEntry", std::to_string(level)); }
  void ReportLevelStart(int level) override { r_.Add("levelStart", std::to_string(level)); }
  void ReportLevelEnd(int level) override { r_.Add("levelEnd", std::to_string(level)); }
  // Level and status share one argument, for example "3=win".
  void ReportLevelStatus(int level, const std::string& status) override {
    r_.Add("levelStatus", std::to_string(level) + "=" + status);
  }
  void ReportDesignEvent(const std::string& name) override { r_.Add("design", name); }

 private:
  CallRecord& r_;
};

// Records the haptics that reach the device: none while the setting is off.
class FakeFeedback final : public FeedbackPort {
 public:
  explicit FakeFeedback(CallRecord& r) : r_(r) {}
  // Off at the start, so a test that expects haptics must switch this on first.
  bool on = false;
  bool HapticsOn() const override { return on; }
  // Records each call, even one that sets the value it already had.
  void SetHapticsOn(bool value) override {
    on = value;
    r_.Add("hapticsOn", value ? "on" : "off");
  }
  // A haptic asked for while the setting is off leaves no entry; sounds are recorded whatever the
  // setting.
  void Haptic(HapticKind kind) override {
    if (on) r_.Add("haptic", Name(kind));
  }
  void PlaySound(const std::string& name) override { r_.Add("play", name); }
  void StopSound(const std::string& name) override { r_.Add("stop", name); }
  static std::string Name(HapticKind kind) {
    switch (kind) {
      case HapticKind::ImpactLight:
        return "light";
      case HapticKind::ImpactMedium:
        return "medium";
      case HapticKind::ImpactHeavy:
        return "heavy";
      case HapticKind::NotificationSuccess:
        return "success";
      default:
        // Kinds not listed above share this name, so the record cannot tell them apart.
        return "other";
    }
  }

 private:
  CallRecord& r_;
};

class FakeMeta final : public MetaPort {
 public:
  explicit FakeMeta(CallRecord& r) : r_(r) {}
  bool affordable = false;
  // An arbitrary default that a test can replace before the cost is asked for.
  double upgradeCost = 1234;
  bool canBuyAnyCone() override { return affordable; }
  double getShopUpgradeCost() override { return upgradeCost; }
  void SetUpgradeBtn() override { r_.Add("setUpgradeBtn"); }
  void UpgradeBtnState() override { r_.Add("upgradeBtnState"); }
  void updateShop() override { r_.Add("updateShop"); }
  void CheckFreeSpins() override { r_.Add("checkFreeSpins"); }
  void ShowPropPanel() override { r_.Add("propPanel"); }

 private:
  CallRecord& r_;
};

// Loads and saves nothing; it shows only that each step was asked for, and in what order.
class FakeArchive final : public ArchivePort {
 public:
  explicit FakeArchive(CallRecord& r) : r_(r) {}
  void LoadAllSaveData() override { r_.Add("loadAllSaveData"); }
  void InitPhotoPanel() override { r_.Add("initPhotoPanel"); }
  void populateGallery() override { r_.Add("populateGallery"); }
  void SaveAllSkinData() override { r_.Add("saveAllSkinData"); }
  void CheckDate() override { r_.Add("checkDate"); }

 private:
  CallRecord& r_;
};

class FakeInterface final : public InterfacePort {
 public:
  explicit FakeInterface(CallRecord& r) : r_(r) {}
  void CheckShowHongbao() override { r_.Add("hongbao"); }
  // The duration is rounded to whole milliseconds, so 1.5 seconds gives "text|1500ms" and small
  // float errors do not disturb an exact match.
  void ShowTips(const std::string& text, float seconds) override {
    r_.Add("tips", text + "|" + std::to_string(static_cast<int>(std::lround(seconds * 1000))) + "ms");
  }
  // This and the next two return references to the fake's own fields, so what the caller writes is
  // what the test reads, and the other way round. They hold only while the fake lives.
  bool& isGameExit() override { return gameExit; }
  bool& isExistExit() override { return existExit; }
  bool& isExistExitPanel() override { return existExitPanel; }
  void OpenExitPanel() override { r_.Add("exitPanel"); }
  bool gameExit = false, existExit = false, existExitPanel = false;

 private:
  CallRecord& r_;
};

// Counts the level's start of recording.
class FakeRecorder final : public MeshRecorder {
 public:
  explicit FakeRecorder(CallRecord& r) : r_(r) {}
  void StartRecordMeshData() override { r_.Add("startRecord"); }
  void SaveMeshData(Color, Color, const std::vector<Vector3>&) override {}
  // The callback is never called, so a request for mesh data gets no answer.
  void GetMeshData(int, const MeshDataCallback&) override {}

 private:
  CallRecord& r_;
};

}  // namespace ss::test
