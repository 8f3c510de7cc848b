#pragma once
// Remote game parameters for the red envelope, read through the publisher SDK. A fetch
// ends in onGameParamFectched (called by the SDK with a success flag); after it every key
// is asked from the SDK at most once and cached, blank answers replaced by the caller's
// default. Static: the cache outlives the scene loads of the levels. Main thread.
#include <functional>
#include <map>
#include <string>

namespace ss::HongbaoStarter {

class PlatformUtil {
 public:
  using FetchDone = std::function<void(bool result)>;

  // Set once a fetch has completed, successful or not; cleared by every new fetch.
  static inline bool IsGameParamsGot = false;

  // Starts a fetch of the remote parameters; `callback` runs once when it ends.
  static void GetGameConfigs(FetchDone callback, int version);
  static void onGameParamFectched(bool result);
  // The parameter's text: `defValue` before any fetch has completed (nothing cached), the
  // cached text after, else the SDK's trimmed answer, or `defValue` when that is blank.
  static std::string GetGameParamValue(const std::string& key, const std::string& defValue);

  // Back to the launch state (a new run in the same process: tests).
  static void ResetForRun();

 private:
  static inline FetchDone _cbGetGameParams;
  static inline std::map<std::string, std::string, std::less<>> GameConfigs;
};

}  // namespace ss::HongbaoStarter
