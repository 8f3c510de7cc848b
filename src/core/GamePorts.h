#pragma once
// What the controller reaches in the folders above core. The controller is the hub of the
// scene, but it sits in the lowest game layer, so every call it makes into ads,
// analytics, haptics and sound, the shop, the wheel, props, the archive, the gallery, the
// red envelope, tips and the exit panel goes through one of these interfaces. The layer
// that builds the feature implements its port and the scene wiring (src/content) installs
// it on the controller.
//
// Until a feature exists, its port is the seam below it (GamePorts.cpp): it does nothing
// visible and reports nothing false: no ad is ever ready, a rewarded ad never succeeds,
// the album stays empty, no cone counts as affordable.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Object.h"
#include "platform/haptics/Haptics.h"

namespace ss {

class GameObject;
class gameManager;

// The publisher SDK as the controller uses it: channel, statistics, switches and the
// ad positions it opens by name. MakePublisherPort (core/PublisherAdapter.h) forwards to
// the installed publisher SDK; without one the channel is the one given by --channel,
// nothing is ready, statistics go nowhere.
class PublisherPort {
 public:
  virtual ~PublisherPort() = default;
  // False when there is no SDK at all (the controller then skips what needs one).
  virtual bool Present() const = 0;
  virtual std::string ChannelName() const = 0;
  // Whether the SDK carries its statistics module (an SDK may come without one).
  virtual bool StatisticsPresent() const { return Present(); }
  // Statistics service: one custom event; a finished level with its two values.
  virtual void ReportCustomEvent(const std::string& name) = 0;
  virtual void ReportLevel(const std::string& levelName, const std::string& value) = 0;
  // Custom switch: whether the more-games button is to be shown.
  virtual bool ShowMoreGames() const = 0;
  // The SDK's own exit dialog.
  virtual bool HasExitDialog() const = 0;
  virtual void OpenExitDialog() = 0;
  // Ad positions. `rect` is the screen rectangle of a native block (null otherwise);
  // `whenReady` opens it once it is loaded rather than only if it is loaded now.
  virtual bool IsReady(const std::string& position) const = 0;
  virtual void OpenAd(const std::string& position, Ref<GameObject> rect = {}, bool whenReady = false) = 0;
  virtual void CloseAd(const std::string& position) = 0;
  // The app's page in the platform store, for rating (the store's host is the publisher's
  // setting).
  virtual void OpenStorePage(const std::string& packageId) = 0;
};

// The ad facade's single instances (`advert`, `moblike`) as the controller uses them.
class AdFacadePort {
 public:
  // Result of a rewarded request, as the publisher reports it.
  using RewardCallback = std::function<void(bool success)>;
  virtual ~AdFacadePort() = default;
  // The controller of the scene just started: both facades outlive the scene reloads, so
  // every level binds its own controller (the one their rewards are granted on).
  virtual void BindController(gameManager& gm) = 0;
  // The first launch's first-session flag.
  virtual void MarkFirstSession() = 0;
  // `advert.showInterstitial`: the pacing gate in front of the interstitial.
  virtual void ShowPacedInterstitial() = 0;
  // `moblike.showRewardedVideo(request)`: "decoration", "gems", "mysteryBox"; the reward
  // is granted by the facade on the controller, only on success.
  virtual void ShowRewardedVideo(const std::string& request) = 0;
  // A rewarded position opened by a feature itself ("home_tpql", "dj_tpql", "skin_tpql",
  // "rotary_tpql", "gift_tpql", ...): `done` is called once, later, with whether the video
  // succeeded; nothing is called when there is no SDK at all. Ask the publisher whether
  // the position is ready before offering it.
  virtual void OpenRewarded(const std::string& position, RewardCallback done) = 0;
  // The usual case: `reward` runs only when the video succeeded.
  void OpenRewardedForReward(const std::string& position, std::function<void()> reward) {
    OpenRewarded(position, [reward = std::move(reward)](bool success) {
      if (success && reward) reward();
    });
  }
};

// Analytics: progression, design and A/B events and the level statistics (served by the
// reporting components fbScript and UmengAnalytics, src/services).
class AnalyticsPort {
 public:
  virtual ~AnalyticsPort() = default;
  virtual void ReportCohort(const std::string& key, const std::string& cohort) = 0;
  virtual void ReportLevelEntry(int level) = 0;
  virtual void ReportLevelStart(int level) = 0;
  virtual void ReportLevelEnd(int level) = 0;
  virtual void ReportLevelStatus(int level, const std::string& status) = 0;
  virtual void ReportDesignEvent(const std::string& name) = 0;
};

// Haptics through the player's setting, and sounds by name.
class FeedbackPort {
 public:
  virtual ~FeedbackPort() = default;
  virtual bool HapticsOn() const = 0;
  virtual void SetHapticsOn(bool on) = 0;
  // Impacts and notifications: nothing when haptics are off. Selection changes pass
  // whatever the setting.
  virtual void Haptic(HapticKind kind) = 0;
  virtual void PlaySound(const std::string& name) = 0;
  virtual void StopSound(const std::string& name) = 0;
};

// The cone shop and shop upgrade, the wheel's spin state and the before-level props.
class MetaPort {
 public:
  virtual ~MetaPort() = default;
  virtual bool canBuyAnyCone() = 0;
  virtual double getShopUpgradeCost() = 0;
  virtual void SetUpgradeBtn() = 0;
  virtual void UpgradeBtnState() = 0;
  virtual void updateShop() = 0;
  // Starts or stops the wheel button's breathing after the stars changed.
  virtual void CheckFreeSpins() = 0;
  // May offer a prop at the first pour (and pause the pour while it does).
  virtual void ShowPropPanel() = 0;
};

// The creation archive, gallery and album.
class ArchivePort {
 public:
  virtual ~ArchivePort() = default;
  virtual void LoadAllSaveData() = 0;
  virtual void InitPhotoPanel() = 0;
  virtual void populateGallery() = 0;
  // Stores the finished creation (the dispenser's strands, colours and picture).
  virtual void SaveAllSkinData() = 0;
  // Rebuilds the archived strands of `level` under the dispenser (decorating a creation).
  virtual void LoadAllSkinData(int level) { (void)level; }
  // Whether the archived creation of `level` counts as decorated (no decorate offer).
  virtual bool LoadHasDecorate(int level) {
    (void)level;
    return true;
  }
  // Writes a gallery entry for the current level with the decoration put on it.
  virtual void TakeScreenShot(int decorationID) { (void)decorationID; }
  // The daily check of the save store (sets the controller's IsNewDay).
  virtual void CheckDate() = 0;
};

// The decorations: the level-end one and an archived creation's.
class DecorationPort {
 public:
  virtual ~DecorationPort() = default;
  // gameManager.decorateIceCream: decorates the poured ice cream and ends the level with
  // the triple reward.
  virtual void decorateIceCream(gameManager& gm) = 0;
  // The album's decoration of the archived creation of `level`, once its video succeeded:
  // rebuilt, decorated, pictured again, marked, and the scene loaded anew.
  virtual void DecorateCreation(gameManager& gm, int level) = 0;
};

// The red envelope, tips and the exit panel.
class InterfacePort {
 public:
  virtual ~InterfacePort() = default;
  virtual void CheckShowHongbao() = 0;
  // Shows `text` in the tips widget for `seconds`.
  virtual void ShowTips(const std::string& text, float seconds) = 0;
  // The exit panel's flags and its window.
  virtual bool& isGameExit() = 0;
  virtual bool& isExistExit() = 0;
  virtual bool& isExistExitPanel() = 0;
  virtual void OpenExitPanel() = 0;
};

// Every port of a controller; each starts as its seam.
struct GamePorts {
  std::shared_ptr<PublisherPort> publisher;
  std::shared_ptr<AdFacadePort> ads;
  std::shared_ptr<AnalyticsPort> analytics;
  std::shared_ptr<FeedbackPort> feedback;
  std::shared_ptr<MetaPort> meta;
  std::shared_ptr<ArchivePort> archive;
  std::shared_ptr<InterfacePort> ui;
  std::shared_ptr<DecorationPort> decoration;

  // The seams: what the controller uses until the scene wiring installs the real ones.
  static GamePorts Seams();
};

}  // namespace ss
