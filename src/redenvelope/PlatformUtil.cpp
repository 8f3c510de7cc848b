#include "redenvelope/PlatformUtil.h"

#include <utility>

#include "platform/log/Log.h"
#include "platform/services/Publisher.h"

namespace ss::HongbaoStarter {
namespace {

constexpr const char* kLogHead = "@@@@@@@@@@@@@@@@@@ GetGameParamValue(";

std::string Trimmed(const std::string& text) {
  constexpr const char* kSpace = " \t\r\n\f\v";
  const std::size_t first = text.find_first_not_of(kSpace);
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(kSpace);
  return text.substr(first, last - first + 1);
}

}  // namespace

void PlatformUtil::GetGameConfigs(FetchDone callback, int version) {
  _cbGetGameParams = std::move(callback);
  IsGameParamsGot = false;
  Publisher* sdk = Publisher::Current();
  if (!sdk) {
    // Nothing will ever answer: end the fetch as failed so the module is still decided.
    Log::Warning("red envelope: no publisher SDK; the remote parameters' fetch fails");
    onGameParamFectched(false);
    return;
  }
  sdk->FetchGameParams(version, [](bool result) { onGameParamFectched(result); });
}

void PlatformUtil::onGameParamFectched(bool result) {
  GameConfigs.clear();
  IsGameParamsGot = true;
  // Taken, not kept: a superseded fetch answering late must not run it a second time.
  FetchDone done = std::exchange(_cbGetGameParams, {});
  if (done) done(result);
}

std::string PlatformUtil::GetGameParamValue(const std::string& key, const std::string& defValue) {
  if (!IsGameParamsGot) return defValue;
  if (auto it = GameConfigs.find(key); it != GameConfigs.end()) {
    Log::Info(kLogHead + key + "): value=" + it->second + " ");
    return it->second;
  }
  // (The game has no editor run, where the default would be taken without asking.)
  Publisher* sdk = Publisher::Current();
  std::string value = Trimmed(sdk ? sdk->GameParam(key) : std::string());
  if (value.empty()) {
    Log::Info(kLogHead + key + "): getValue=" + value + ", set to defaultValue=" + defValue + " ");
    GameConfigs[key] = defValue;
    return defValue;
  }
  Log::Info(kLogHead + key + "): getValue=" + value + " ");
  GameConfigs[key] = value;
  return value;
}

void PlatformUtil::ResetForRun() {
  IsGameParamsGot = false;
  _cbGetGameParams = {};
  GameConfigs.clear();
}

}  // namespace ss::HongbaoStarter
