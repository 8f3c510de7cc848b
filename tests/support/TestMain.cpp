// Tests link gtest_main; this file keeps shared fixtures' definitions in one place.
#include "support/TempDir.h"

#include <cstdlib>
#include <random>
#include <string>

namespace ss::test {

TempDir::TempDir() {
  std::random_device rd;
  auto base = std::filesystem::temp_directory_path();
  for (;;) {
    path_ = base / ("softserve-test-" + std::to_string(rd()));
    if (std::filesystem::create_directories(path_)) break;
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace ss::test
