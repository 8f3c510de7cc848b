#pragma once
// --sample-every N: while the game plays by itself, every N finished levels (and once as
// the first level loads) the process's resident memory and open files, the live game
// objects and components, the device's live resources and the creations archived on disk
// are sampled. A soak run compares them across a long run to find what grows.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/app/LaunchOptions.h"

namespace ss {

class ShellGraphics;

class LevelSamples {
 public:
  explicit LevelSamples(const LaunchOptions& options);
  ~LevelSamples();
  LevelSamples(const LevelSamples&) = delete;
  LevelSamples& operator=(const LevelSamples&) = delete;

  // After every frame: takes a sample when the count of played levels reached the next
  // multiple of N, and once the run has played all its levels. Cheap otherwise.
  void AfterFrame(const ShellGraphics& graphics);

  // One sample now, as JSON (also for tests).
  static nlohmann::json Take(int levels, const ShellGraphics& graphics, double seconds);
  // VmRSS of /proc/self/status in kB; -1 where there is none.
  static long ResidentKb();
  // Bytes the program holds on the heap, in kB: the allocator's own count (the sanitizer's
  // under AddressSanitizer, whose quarantine and shadow make resident memory say little
  // about what the program keeps); -1 where neither is at hand.
  static long HeapKb();
  // Whether this is the AddressSanitizer build (its resident memory is not the program's).
  static bool Sanitized();
  // Entries of /proc/self/fd (the listing's own descriptor not counted); -1 where there is none.
  static int OpenFiles();
  // Folders under the data directory's creation archive (Mesh/<level>).
  static int ArchivedCreations();

 private:
  int every_ = 0;
  std::optional<int> next_;  // the level count of the next sample
  int last_ = -1;            // the level count of the last one
  std::FILE* file_ = nullptr;
  std::chrono::steady_clock::time_point start_;
  nlohmann::json all_ = nlohmann::json::array();
};

}  // namespace ss
