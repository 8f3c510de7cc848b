/*
 * Translates between typed game values and the string keys of the save store, and decides what a
 * missing or unreadable value means to the game. Readers look for the key first and fall back to a
 * default, an empty result or nullopt, while some flags are carried by the mere presence of their
 * key, whatever its text. Records with several fields are spread over tagged keys that one helper
 * builds for both writing and reading. No value is cached here, so each read goes back to the
 * store.
 */
#include "persistence/SaveKeys.h"

#include <algorithm>

namespace ss {
namespace {
// Joins container, separator and tag into one key, so ("galleryData_3", "coneID") names the cone
// of entry 3. Writers and readers must both build keys here, or a stored field would not be found
// again.
std::string Tagged(const std::string& container, const char* tag) {
  return container + std::string(SaveStore::kTagSeparator) + tag;
}
}  // namespace

SaveKeys::SaveKeys(SaveStore& store, Clock clock) : store_(store), clock_(std::move(clock)) {}

// The fallback covers two cases: the key is missing, or it exists but the load yields no value.
// Level() therefore gives 1 in both.
std::int32_t SaveKeys::IntOr(const char* key, std::int32_t fallback) {
  if (!store_.Exists(key)) return fallback;
  return store_.LoadInt(key).value_or(fallback);
}

double SaveKeys::DoubleOr(const char* key, double fallback) {
  if (!store_.Exists(key)) return fallback;
  return store_.LoadDouble(key).value_or(fallback);
}

std::optional<std::string> SaveKeys::TextIfExists(const char* key) {
  if (!store_.Exists(key)) return std::nullopt;
  return store_.LoadString(key);
}

// --- first launch and start of the game scene ---

bool SaveKeys::FirstTimeDone() { return store_.Exists(kFirstTime); }

// The "firstTime" key guards the other two writes. Without it, a later start would put back the
// "haptic" key that SetHaptic(false) deleted and reduce the unlocked cones to [0].
bool SaveKeys::RunFirstLaunch() {
  if (FirstTimeDone()) return false;
  store_.SaveString(kFirstTime, kDone);
  store_.SaveString(kHaptic, kOn);
  store_.SaveIntList(kUnlockedCones, {0});
  return true;
}

void SaveKeys::DrawCohorts(const Draw& draw, const std::function<void(const std::string&)>& report) {
  if (!store_.Exists(kCohort)) {
    // The draw yields 1 to 10, so "cohort_0" comes up one time in ten.
    std::string cohort = draw(1, 11) == 1 ? "cohort_0" : "cohort_1";
    if (report) report(cohort);
    store_.SaveString(kCohort, cohort);
  }
  // Tested separately from the first cohort, so a save that already holds "cohort" still gets this
  // one. Here 1 and 2 count, two draws in ten.
  if (!store_.Exists(kCohort2)) {
    std::string cohort = draw(1, 11) < 3 ? "cohort_2" : "cohort_3";
    if (report) report(cohort);
    store_.SaveString(kCohort2, cohort);
  }
}

bool SaveKeys::CountSession() {
  if (RatingGiven()) return false;
  // A missing count reads as 0, so four calls store 1, 2, 3 and 4 and return false. The fifth
  // makes n 5, deletes the key and returns true, after which counting starts again from 0 unless a
  // rating was given.
  std::int32_t n = SessionCount() + 1;
  if (n < 5) {
    store_.SaveInt(kSessionCount, n);
    return false;
  }
  store_.Delete(kSessionCount);
  return true;
}

bool SaveKeys::CheckDate() {
  // Read once, so that the comparison and the stored date use the same moment.
  const DateTime now = clock_();
  bool newDay = true;
  if (store_.Exists(kDate)) {
    // An unreadable date (logged by the store) counts as a new day, like a first launch.
    if (auto last = store_.LoadDateTime(kDate)) newDay = now.WholeDaysSince(*last) > 0;
  }
  if (newDay) store_.SaveInt(kFreeSpinTimes, 0);
  // Stored on every call, new day or not, so the next call measures from this check: 23 hours
  // later gives zero whole days and leaves the free spins alone.
  store_.SaveDateTime(kDate, now);
  return newDay;
}

// --- values ---

bool SaveKeys::HapticOn() { return store_.Exists(kHaptic); }

void SaveKeys::SetHaptic(bool on) {
  if (on) {
    store_.SaveString(kHaptic, kOn);
  } else {
    store_.Delete(kHaptic);
  }
}

bool SaveKeys::HasUnlockedCones() { return store_.Exists(kUnlockedCones); }

std::vector<std::int32_t> SaveKeys::UnlockedCones() {
  if (!HasUnlockedCones()) return {};
  return store_.LoadIntList(kUnlockedCones).value_or(std::vector<std::int32_t>{});
}

void SaveKeys::SaveUnlockedCones(const std::vector<std::int32_t>& ids) { store_.SaveIntList(kUnlockedCones, ids); }

// Reads the whole list, appends and writes it back. Duplicates are not filtered: adding 0 to [0]
// stores [0, 0].
void SaveKeys::AppendUnlockedCone(std::int32_t id) {
  auto ids = UnlockedCones();
  ids.push_back(id);
  SaveUnlockedCones(ids);
}

std::int32_t SaveKeys::EquippedCone() { return IntOr(kEquippedCone, 0); }
void SaveKeys::SetEquippedCone(std::int32_t id) { store_.SaveInt(kEquippedCone, id); }
std::int32_t SaveKeys::Bg() { return IntOr(kBg, 0); }
void SaveKeys::SetBg(std::int32_t value) { store_.SaveInt(kBg, value); }
std::int32_t SaveKeys::Level() { return IntOr(kLevel, 1); }
void SaveKeys::SetLevel(std::int32_t level) { store_.SaveInt(kLevel, level); }

double SaveKeys::Star() { return DoubleOr(kStar, 0); }
double SaveKeys::Money() { return DoubleOr(kMoney, 0); }
double SaveKeys::Gem() { return DoubleOr(kGem, 0); }
// With 0.0 as the first argument, std::max also turns a NaN into 0, because the comparison with
// NaN is false and the first argument is returned.
void SaveKeys::SetStar(double value) { store_.SaveDouble(kStar, std::max(0.0, value)); }
void SaveKeys::SetMoney(double value) { store_.SaveDouble(kMoney, std::max(0.0, value)); }
void SaveKeys::SetGem(double value) { store_.SaveDouble(kGem, std::max(0.0, value)); }

std::optional<std::string> SaveKeys::Cohort() { return TextIfExists(kCohort); }
std::optional<std::string> SaveKeys::Cohort2() { return TextIfExists(kCohort2); }

bool SaveKeys::RatingGiven() { return store_.Exists(kRatingGiven); }
void SaveKeys::SetRatingGiven() { store_.SaveBool(kRatingGiven, true); }
std::int32_t SaveKeys::SessionCount() { return IntOr(kSessionCount, 0); }

std::optional<DateTime> SaveKeys::Date() {
  if (!store_.Exists(kDate)) return std::nullopt;
  return store_.LoadDateTime(kDate);
}

std::int32_t SaveKeys::FreeSpinTimes() { return IntOr(kFreeSpinTimes, 0); }
void SaveKeys::SetFreeSpinTimes(std::int32_t value) { store_.SaveInt(kFreeSpinTimes, value); }

// This read has a side effect: the first call creates the key, so later calls take the load path.
// It keeps returning true until SetFirstSpin(false) is called.
bool SaveKeys::FirstSpin() {
  if (!store_.Exists(kFirstSpin)) {
    store_.SaveBool(kFirstSpin, true);
    return true;
  }
  return store_.LoadBool(kFirstSpin).value_or(true);
}
void SaveKeys::SetFirstSpin(bool value) { store_.SaveBool(kFirstSpin, value); }

std::optional<std::int32_t> SaveKeys::InterstitialCount() {
  if (!store_.Exists(kInterstitialCount)) return std::nullopt;
  return store_.LoadInt(kInterstitialCount);
}
void SaveKeys::SetInterstitialCount(std::int32_t value) { store_.SaveInt(kInterstitialCount, value); }

bool SaveKeys::InterstitialMilestone(int milestone) {
  // The container "interstitialcount" differs from the counter key "interstitialCount" only in the
  // case of one letter, so the two constants must not be swapped.
  return store_.Exists(Tagged(kInterstitialMilestone, std::to_string(milestone).c_str()));
}
void SaveKeys::MarkInterstitialMilestone(int milestone) {
  store_.SaveString(Tagged(kInterstitialMilestone, std::to_string(milestone).c_str()), kDone);
}

// --- gallery ---

bool SaveKeys::GalleryEntryExists(int i) { return store_.Exists(GalleryContainer(i)); }

// Returns the lowest gap: with entries 0, 1 and 3 stored it gives 2. Valid numbers run from 0 to
// 998.
int SaveKeys::FirstFreeGalleryEntry() {
  for (int i = 0; i < kMaxGalleryEntries; ++i) {
    if (!GalleryEntryExists(i)) return i;
  }
  return -1;
}

int SaveKeys::GalleryEntryCount() {
  int i = 0;
  while (i < kMaxGalleryEntries && GalleryEntryExists(i)) ++i;
  return i;
}

// Optional parts are written only when present, and ReadGalleryRecord takes a missing "coneID" as
// no cone and a missing "procedural" as false. The tag names must match in both methods.
void SaveKeys::WriteGalleryRecord(int i, const GalleryRecord& record) {
  const std::string c = GalleryContainer(i);
  store_.SaveInt(Tagged(c, "creamID"), record.creamID);
  store_.SaveInt(Tagged(c, "decorationID"), record.decorationID);
  if (record.coneID) store_.SaveInt(Tagged(c, "coneID"), *record.coneID);
  if (record.procedural) {
    store_.SaveBool(Tagged(c, "procedural"), true);
    store_.SaveInt(Tagged(c, "color1"), record.color1);
    store_.SaveInt(Tagged(c, "color2"), record.color2);
    store_.SaveInt(Tagged(c, "color3"), record.color3);
  }
}

std::optional<GalleryRecord> SaveKeys::ReadGalleryRecord(int i) {
  const std::string c = GalleryContainer(i);
  if (!store_.Exists(c)) return std::nullopt;
  // Keeps "not stored" apart from a stored 0, which matters for coneID, since 0 is a valid cone
  // id. The other fields turn a missing value into 0.
  auto intTag = [&](const char* tag) -> std::optional<std::int32_t> {
    std::string key = Tagged(c, tag);
    if (!store_.Exists(key)) return std::nullopt;
    return store_.LoadInt(key);
  };
  GalleryRecord r;
  r.creamID = intTag("creamID").value_or(0);
  r.decorationID = intTag("decorationID").value_or(0);
  r.coneID = intTag("coneID");
  std::string proceduralKey = Tagged(c, "procedural");
  r.procedural = store_.Exists(proceduralKey) && store_.LoadBool(proceduralKey).value_or(false);
  if (r.procedural) {
    r.color1 = intTag("color1").value_or(0);
    r.color2 = intTag("color2").value_or(0);
    r.color3 = intTag("color3").value_or(0);
  }
  return r;
}

// --- creation archive ---

std::string SaveKeys::ArchiveRoot() const { return store_.dataDir() + "/Mesh/"; }
std::string SaveKeys::ArchiveFolder(int level) const { return ArchiveRoot() + std::to_string(level); }

}  // namespace ss
