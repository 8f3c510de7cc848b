#pragma once
// A publisher SDK whose answers the test scripts: which positions are ready, what each
// rewarded position answers, the switches. It notes every ad request, and holds the
// answers until the test delivers them (the real SDK answers in a later frame, never from
// inside the call).
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/SilentPublisher.h"

namespace ss::test {

class ScriptedPublisher final : public SilentPublisher {
 public:
  struct Open {
    std::string position;
    bool withCallback;
  };
  std::set<std::string> ready;
  std::map<std::string, AdResult> outcome;  // default: Success
  std::map<std::string, std::string> switches;
  std::vector<Open> opens;
  std::vector<std::string> closes;
  PauseHook pauseHook;
  int pauseHookSets = 0;

  // Answers every open request made so far, in order; the number answered.
  int Deliver() {
    std::vector<std::pair<AdCallback, AdResult>> due;
    due.swap(pending_);
    for (auto& [done, result] : due) done(result);
    return static_cast<int>(due.size());
  }
  int Opened(const std::string& position) const {
    int n = 0;
    for (const Open& o : opens) n += o.position == position;
    return n;
  }

  bool IsAdReady(const std::string& position) override { return ready.count(position) > 0; }
  void OpenAd(const std::string& position, AdCallback done) override {
    opens.push_back({position, static_cast<bool>(done)});
    if (!done) return;
    auto it = outcome.find(position);
    pending_.emplace_back(std::move(done), it == outcome.end() ? AdResult::Success : it->second);
  }
  void OpenNativeAd(const std::string& position, Rect, bool) override { opens.push_back({position, false}); }
  void CloseAd(const std::string& position) override { closes.push_back(position); }
  std::string CustomSwitch(const std::string& name) const override {
    auto it = switches.find(name);
    return it == switches.end() ? "" : it->second;
  }
  void SetPauseHook(PauseHook hook) override {
    pauseHook = std::move(hook);
    ++pauseHookSets;
  }

 private:
  std::vector<std::pair<AdCallback, AdResult>> pending_;
};

}  // namespace ss::test
