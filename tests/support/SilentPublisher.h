#pragma once
// A publisher SDK that has nothing: no ad is ready and none opens, no switch, parameter or
// configuration value, no statistics, pages or dialogs, channel "local". Test doubles
// derive from it and override only what their test scripts or records.
#include <optional>
#include <string>

#include "platform/services/Publisher.h"

namespace ss::test {

class SilentPublisher : public Publisher {
 public:
  bool IsAdReady(const std::string&) override { return false; }
  void OpenAd(const std::string&, AdCallback) override {}
  void OpenNativeAd(const std::string&, Rect, bool) override {}
  void CloseAd(const std::string&) override {}
  bool AdShowing() const override { return false; }
  std::string ChannelName() const override { return "local"; }
  std::string CustomSwitch(const std::string&) const override { return ""; }
  void FetchGameParams(int, FetchCallback) override {}
  std::string GameParam(const std::string&) const override { return ""; }
  std::optional<std::string> LocalConfig(const std::string&) const override { return std::nullopt; }
  std::string BuyUserId() const override { return ""; }
  std::string UserNumber() const override { return ""; }
  std::string AppId() const override { return ""; }
  bool StatisticsPresent() const override { return false; }
  void CustomEvent(const std::string&) override {}
  void CustomEvent(const std::string&, const std::string&) override {}
  void LevelStartRecord(const std::string&) override {}
  void LevelFinishRecord(const std::string&, const std::string&) override {}
  bool HasExitDialog() const override { return false; }
  void OpenExitDialog() override {}
  void QuitApp() override {}
  bool HasMoreGames() const override { return false; }
  void OpenMoreGames() override {}
  void OpenAgreement() override {}
  void OpenPrivacy() override {}
  void OpenFeedback() override {}
  void OpenStorePage(const std::string&) override {}
  void OpenPublisherPage(const std::string&, const std::string&, const std::string&, const std::string&) override {}
  void OpenDebugDialog() override {}
  void SetPauseHook(PauseHook) override {}
};

}  // namespace ss::test
