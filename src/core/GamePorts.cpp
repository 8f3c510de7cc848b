#include "core/GamePorts.h"

#include "core/PublisherAdapter.h"

namespace ss {
namespace {

// Scenes without the ad facade (the development scenes, the simulation's tests): a
// rewarded request never succeeds, so no reward is granted. The game scene installs
// AdFacade (src/services).
class AdFacadeSeam final : public AdFacadePort {
 public:
  void BindController(gameManager&) override {}
  void MarkFirstSession() override {}
  void ShowPacedInterstitial() override {}
  void ShowRewardedVideo(const std::string&) override {}
  void OpenRewarded(const std::string&, RewardCallback) override {}
};

// Scenes without the reporting components (the development scenes, the simulation's
// tests) report nothing; the game scene installs AnalyticsReporting (src/services).
class AnalyticsSeam final : public AnalyticsPort {
 public:
  void ReportCohort(const std::string&, const std::string&) override {}
  void ReportLevelEntry(int) override {}
  void ReportLevelStart(int) override {}
  void ReportLevelEnd(int) override {}
  void ReportLevelStatus(int, const std::string&) override {}
  void ReportDesignEvent(const std::string&) override {}
};

// Scenes without the feedback services (the development scenes, the simulation's tests):
// the setting is kept so the haptics button shows the right look; nothing is played. The
// game scene installs GameFeedback (src/services).
class FeedbackSeam final : public FeedbackPort {
 public:
  bool HapticsOn() const override { return on_; }
  void SetHapticsOn(bool on) override { on_ = on; }
  void Haptic(HapticKind) override {}
  void PlaySound(const std::string&) override {}
  void StopSound(const std::string&) override {}

 private:
  bool on_ = false;
};

// Seam: the shop, the wheel and the props arrive with the meta-game; nothing is
// affordable and no prop is offered.
class MetaSeam final : public MetaPort {
 public:
  bool canBuyAnyCone() override { return false; }
  double getShopUpgradeCost() override { return 0; }
  void SetUpgradeBtn() override {}
  void UpgradeBtnState() override {}
  void updateShop() override {}
  void CheckFreeSpins() override {}
  void ShowPropPanel() override {}
};

// Seam: the archive, gallery and album arrive with the creations; the album is empty and
// nothing is stored.
class ArchiveSeam final : public ArchivePort {
 public:
  void LoadAllSaveData() override {}
  void InitPhotoPanel() override {}
  void populateGallery() override {}
  void SaveAllSkinData() override {}
  void CheckDate() override {}
};

// Seam: the red envelope, tips and the exit panel arrive with their windows.
class InterfaceSeam final : public InterfacePort {
 public:
  void CheckShowHongbao() override {}
  void ShowTips(const std::string&, float) override {}
  // The exit panel's flags are static: they outlive the scene reloads of the levels.
  bool& isGameExit() override { return gameExit_; }
  bool& isExistExit() override { return existExit_; }
  bool& isExistExitPanel() override { return existExitPanel_; }
  void OpenExitPanel() override {}

 private:
  static inline bool gameExit_ = false, existExit_ = false, existExitPanel_ = false;
};

// Seam: without the decorations a decoration request does nothing.
class DecorationSeam final : public DecorationPort {
 public:
  void decorateIceCream(gameManager&) override {}
  void DecorateCreation(gameManager&, int) override {}
};

}  // namespace

GamePorts GamePorts::Seams() {
  GamePorts ports;
  ports.publisher = MakePublisherPort();
  ports.ads = std::make_shared<AdFacadeSeam>();
  ports.analytics = std::make_shared<AnalyticsSeam>();
  ports.feedback = std::make_shared<FeedbackSeam>();
  ports.meta = std::make_shared<MetaSeam>();
  ports.archive = std::make_shared<ArchiveSeam>();
  ports.ui = std::make_shared<InterfaceSeam>();
  ports.decoration = std::make_shared<DecorationSeam>();
  return ports;
}

}  // namespace ss
