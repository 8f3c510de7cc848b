#pragma once
// What a kill right after each acknowledged save would leave on disk: while it lives,
// every update the save store acknowledges (SaveStore::SetAckHook) copies the data
// directory as it stands then (the files a SIGKILL leaves are exactly those), and Take()
// adds one at any other moment (a kill mid-animation). Each copy opens with a SaveStore of
// its own, as the next start would.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/SaveStore.h"
#include "support/TempDir.h"

namespace ss::test {

class CrashImages {
 public:
  explicit CrashImages(std::string dataDir) : dataDir_(std::move(dataDir)) {
    hook_ = SaveStore::SetAckHook([this](const std::vector<std::string>& keys) {
      Take();
      keys_.push_back(keys);
    });
  }
  // The data directory as it is now.
  void Take() {
    images_.push_back(std::make_unique<TempDir>());
    std::filesystem::copy(dataDir_, images_.back()->path() / "data", std::filesystem::copy_options::recursive);
  }
  void Stop() { hook_.Reset(); }

  std::size_t size() const { return images_.size(); }
  std::string dir(std::size_t i) const { return (images_[i]->path() / "data").string(); }
  // The keys of each acknowledged save, in order (Take() adds none).
  const std::vector<std::vector<std::string>>& acknowledged() const { return keys_; }

 private:
  std::string dataDir_;
  std::vector<std::unique_ptr<TempDir>> images_;
  std::vector<std::vector<std::string>> keys_;
  Registration hook_;
};

}  // namespace ss::test
