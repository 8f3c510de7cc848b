#pragma once
// A publisher SDK for the red envelope's tests: remote parameters, the buy-user id and the
// identifiers as the test sets them; a fetch is held until the test answers it, as the
// real SDK answers in a later frame. It counts what is asked of it.
#include <map>
#include <string>
#include <vector>

#include "support/SilentPublisher.h"

namespace ss::test {

class FetchPublisher final : public SilentPublisher {
 public:
  std::map<std::string, std::string> params;
  std::string buyUserId = "local", userNumber = "10000001", appId = "softserve-local";
  std::vector<int> fetchVersions;
  mutable std::map<std::string, int> paramAsks;
  int feedbackOpens = 0;
  struct Page {
    std::string title, path, key, value;
  };
  std::vector<Page> pages;

  // Ends the oldest pending fetch with `success`; false when none is pending.
  bool Answer(bool success) {
    if (pending_.empty()) return false;
    FetchCallback done = std::move(pending_.front());
    pending_.erase(pending_.begin());
    done(success);
    return true;
  }

  void FetchGameParams(int version, FetchCallback done) override {
    fetchVersions.push_back(version);
    pending_.push_back(std::move(done));
  }
  std::string GameParam(const std::string& key) const override {
    ++paramAsks[key];
    auto it = params.find(key);
    return it == params.end() ? "" : it->second;
  }
  std::string BuyUserId() const override { return buyUserId; }
  std::string UserNumber() const override { return userNumber; }
  std::string AppId() const override { return appId; }
  void OpenFeedback() override { ++feedbackOpens; }
  void OpenPublisherPage(const std::string& title, const std::string& path, const std::string& key,
                         const std::string& value) override {
    pages.push_back({title, path, key, value});
  }

  std::string ChannelName() const override { return "opposd"; }

 private:
  mutable std::vector<FetchCallback> pending_;
};

}  // namespace ss::test
