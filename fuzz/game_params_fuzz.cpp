// The red envelope's remote parameters (redenvelope/PlatformUtil.h) over whatever the SDK
// answers: the input's first byte is the fetch's result, the rest lines of "key=answer"
// (raw bytes, blanks and control characters included). Before the fetch every read is its
// default; after it each key is asked from the SDK at most once, a value is the trimmed
// answer or, when that is blank, the first caller's default, and it stays the same for a
// later caller with another default; the switch is on exactly when a successful fetch
// answered "hbsh" with "1" once trimmed, or a failed one found the buy-user id "default".
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/files/Files.h"
#include "platform/services/Publisher.h"
#include "platform/store/PreferenceStore.h"
#include "redenvelope/HongbaoCtrl.h"
#include "redenvelope/HongbaoData.h"
#include "redenvelope/PlatformUtil.h"

namespace {

using namespace ss;
using namespace ss::HongbaoStarter;

class AnsweringPublisher final : public Publisher {
 public:
  std::map<std::string, std::string> answers;
  mutable std::map<std::string, int> asks;
  std::string buyUserId;
  FetchCallback pending;

  void FetchGameParams(int, FetchCallback done) override { pending = std::move(done); }
  std::string GameParam(const std::string& key) const override {
    ++asks[key];
    auto it = answers.find(key);
    return it == answers.end() ? "" : it->second;
  }
  std::string BuyUserId() const override { return buyUserId; }
  bool IsAdReady(const std::string&) override { return false; }
  void OpenAd(const std::string&, AdCallback) override {}
  void OpenNativeAd(const std::string&, Rect, bool) override {}
  void CloseAd(const std::string&) override {}
  bool AdShowing() const override { return false; }
  std::string ChannelName() const override { return "opposd"; }
  std::string CustomSwitch(const std::string&) const override { return ""; }
  std::optional<std::string> LocalConfig(const std::string&) const override { return std::nullopt; }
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

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string Trim(const std::string& s) {
  std::size_t a = 0, b = s.size();
  while (a < b && Blank(s[a])) ++a;
  while (b > a && Blank(s[b - 1])) --b;
  return s.substr(a, b - a);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ss::fuzz::Setup();
  if (size == 0) return 0;
  const bool fetched = (data[0] & 1) != 0;
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  auto sdk = std::make_shared<AnsweringPublisher>();
  std::vector<std::string> keys{"hbsh"};
  std::size_t at = 0;
  while (at <= rest.size() && keys.size() < 64) {
    std::size_t end = rest.find('\n', at);
    if (end == std::string::npos) end = rest.size();
    const std::string line = rest.substr(at, end - at);
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos) {
      const std::string key = line.substr(0, eq);
      if (key == "buyUserId") {
        sdk->buyUserId = line.substr(eq + 1);
      } else {
        if (!sdk->answers.count(key) && key != "hbsh") keys.push_back(key);
        sdk->answers[key] = line.substr(eq + 1);
      }
    }
    at = end + 1;
  }
  Publisher::Install(sdk);
  ss::Files::SetDataDir(ss::fuzz::FreshDir("params"));
  ss::PreferenceStore::ResetDefault();
  PlatformUtil::ResetForRun();
  HongbaoCtrl::isEnable = !fetched;

  for (const std::string& key : keys)
    ss::fuzz::Check(PlatformUtil::GetGameParamValue(key, "before") == "before", "a value before the fetch");
  bool ran = false;
  PlatformUtil::GetGameConfigs([&](bool result) { ran = result == fetched; }, HongbaoCtrl::kParamsVersion);
  ss::fuzz::Check(sdk->pending != nullptr, "no fetch was asked for");
  auto done = std::move(sdk->pending);
  done(fetched);
  ss::fuzz::Check(ran, "the fetch's completion did not run with its result");
  ss::fuzz::Reach(fetched ? "fetched" : "failed");

  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::string& key = keys[i];
    const std::string first = "default" + std::to_string(i);
    const std::string value = PlatformUtil::GetGameParamValue(key, first);
    const std::string answer = Trim(sdk->answers.count(key) ? sdk->answers[key] : std::string());
    ss::fuzz::Check(value == (answer.empty() ? first : answer), "\"" + key + "\": not the trimmed answer or default");
    ss::fuzz::Check(PlatformUtil::GetGameParamValue(key, "other") == value, "\"" + key + "\": changed on a second read");
    ss::fuzz::Check(sdk->asks[key] <= 1, "\"" + key + "\": asked twice in one fetch");
  }

  // The switch over the same answers, through the control's own check.
  PlatformUtil::ResetForRun();
  sdk->asks.clear();
  ss::HongbaoStarter::HongbaoData::ResetForRun();
  HongbaoCtrl::isEnable = !fetched;
  bool back = false;
  HongbaoCtrl::CheckShowHongbao([&] { back = true; });
  auto answer = std::move(sdk->pending);
  if (answer) {
    // The record is claimed so no window (and no engine) is needed.
    ss::HongbaoStarter::HongbaoData::inst().gotNewUserHongbao = true;
    answer(fetched);
    const bool on = fetched ? Trim(sdk->answers["hbsh"]) == "1" : sdk->buyUserId == "default";
    ss::fuzz::Check(HongbaoCtrl::isEnable == on, "the switch does not follow the answers");
    ss::fuzz::Check(back, "the completion action did not run");
    if (on) ss::fuzz::Reach("on");
  }
  Publisher::Install(nullptr);
  ss::PreferenceStore::ResetDefault();
  return 0;
}
