#pragma once
// The save-store keys the level flow reads and writes, spelled as stored, and reads that
// test for the key first: a missing key stands for its default and never reaches the
// store's "does not exist" error.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/SaveStore.h"

namespace ss::progress {

inline constexpr const char* kFirstTime = "firstTime";
inline constexpr const char* kHaptic = "haptic";
inline constexpr const char* kUnlockedCones = "unlockedCones";
inline constexpr const char* kEquippedCone = "equippedCone";
inline constexpr const char* kBg = "bg";
inline constexpr const char* kLevel = "level";
inline constexpr const char* kStar = "star";
inline constexpr const char* kMoney = "money";
inline constexpr const char* kGem = "gem";
inline constexpr const char* kCohort = "cohort";
inline constexpr const char* kCohort2 = "cohort2";
inline constexpr const char* kRatingGiven = "ratingGiven";
inline constexpr const char* kSessionCount = "sessionCount";

// The store of the current data directory (fetched per use: it reopens when the
// directory changes, so a reference is never kept).
inline SaveStore& Store() { return SaveStore::Default(); }
inline bool Exists(std::string_view key) { return Store().Exists(key); }
std::int32_t IntOr(std::string_view key, std::int32_t fallback);
double DoubleOr(std::string_view key, double fallback);
std::optional<std::string> TextIfExists(std::string_view key);
// A stored amount of a currency: 0 when absent; a negative or non-finite value is refused
// with an error naming the key (it can only come from a damaged or edited store).
double AmountOr0(std::string_view key);

}  // namespace ss::progress
