#pragma once
// Every save-store key the game reads or writes, spelled as stored, with its type and the
// value a missing key stands for. Game code goes through these accessors so a key's name
// and default live in one place; readers here test for existence first, so a missing key
// never reaches the store's "does not exist" error.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/DateTime.h"
#include "platform/store/SaveStore.h"

namespace ss {

// One gallery entry's record ("galleryData_" + i with its tags).
struct GalleryRecord {
  std::int32_t creamID = 0;
  std::int32_t decorationID = 0;
  std::optional<std::int32_t> coneID;  // absent when no cone was shown
  bool procedural = false;
  std::int32_t color1 = 0, color2 = 0, color3 = 0;  // stored only when procedural
};

class SaveKeys {
 public:
  using Clock = std::function<DateTime()>;
  // Uniform integer in [a, b) from the engine's generator.
  using Draw = std::function<int(int a, int b)>;

  static constexpr const char* kFirstTime = "firstTime";
  static constexpr const char* kHaptic = "haptic";
  static constexpr const char* kUnlockedCones = "unlockedCones";
  static constexpr const char* kEquippedCone = "equippedCone";
  static constexpr const char* kBg = "bg";
  static constexpr const char* kLevel = "level";
  static constexpr const char* kStar = "star";
  static constexpr const char* kMoney = "money";
  static constexpr const char* kGem = "gem";
  static constexpr const char* kCohort = "cohort";
  static constexpr const char* kCohort2 = "cohort2";
  static constexpr const char* kRatingGiven = "ratingGiven";
  static constexpr const char* kSessionCount = "sessionCount";
  static constexpr const char* kDate = "Date";
  static constexpr const char* kFreeSpinTimes = "FreeSpinTimes";
  static constexpr const char* kFirstSpin = "FirstSpin";
  static constexpr const char* kInterstitialCount = "interstitialCount";
  static constexpr const char* kInterstitialMilestone = "interstitialcount";  // container; tags "10", "20", "30"
  static constexpr const char* kDone = "done";
  static constexpr const char* kOn = "on";
  static constexpr int kMaxGalleryEntries = 999;

  explicit SaveKeys(SaveStore& store = SaveStore::Default(), Clock clock = DateTime::Now);

  // --- first launch and start of the game scene ---
  bool FirstTimeDone();
  // When "firstTime" is absent: stores "done" there, "on" under "haptic" and [0] under
  // "unlockedCones". True when it ran (the first launch).
  bool RunFirstLaunch();
  // Draws a missing "cohort" (uniform [1, 11) == 1 → "cohort_0", else "cohort_1") and then a
  // missing "cohort2" (< 3 → "cohort_2", else "cohort_3"); each drawn value is passed to
  // `report` and then stored. Existing values are never redrawn.
  void DrawCohorts(const Draw& draw, const std::function<void(const std::string&)>& report);
  // The rating prompt's session count while "ratingGiven" is absent: n = count + 1, stored
  // when below 5, else the key is deleted. True when the rating panel must be hidden (n
  // reached 5).
  bool CountSession();
  // The daily free-spin reset: true when a day (24 h) has passed since the stored "Date"
  // or on the first launch, in which cases "FreeSpinTimes" becomes 0; "Date" becomes now.
  bool CheckDate();

  // --- values ---
  bool HapticOn();                  // "haptic" exists
  void SetHaptic(bool on);          // on: "on"; off: the key is deleted
  bool HasUnlockedCones();
  std::vector<std::int32_t> UnlockedCones();  // empty when absent
  void SaveUnlockedCones(const std::vector<std::int32_t>& ids);
  void AppendUnlockedCone(std::int32_t id);
  std::int32_t EquippedCone();      // 0
  void SetEquippedCone(std::int32_t id);
  std::int32_t Bg();                // 0
  void SetBg(std::int32_t value);
  std::int32_t Level();             // 1
  void SetLevel(std::int32_t level);
  double Star();                    // 0
  double Money();                   // 0
  double Gem();                     // 0
  // Amounts are never stored below 0.
  void SetStar(double value);
  void SetMoney(double value);
  void SetGem(double value);
  std::optional<std::string> Cohort();
  std::optional<std::string> Cohort2();
  bool RatingGiven();
  void SetRatingGiven();
  std::int32_t SessionCount();      // 0
  std::optional<DateTime> Date();
  std::int32_t FreeSpinTimes();     // 0 (the daily check writes it from the first launch on)
  void SetFreeSpinTimes(std::int32_t value);
  // The stored "FirstSpin"; when missing it is created as true.
  bool FirstSpin();
  void SetFirstSpin(bool value);
  std::optional<std::int32_t> InterstitialCount();  // absent before the first report
  void SetInterstitialCount(std::int32_t value);
  bool InterstitialMilestone(int milestone);  // "interstitialcount?tag=" + milestone exists
  void MarkInterstitialMilestone(int milestone);

  // --- gallery ---
  static std::string GalleryContainer(int i) { return "galleryData_" + std::to_string(i); }
  static std::string GalleryImageKey(int i) { return "galleryImg_" + std::to_string(i) + ".png"; }
  bool GalleryEntryExists(int i);
  // The first free entry number, or -1 when all 999 are taken.
  int FirstFreeGalleryEntry();
  // Number of entries from 0 up to the first missing one.
  int GalleryEntryCount();
  void WriteGalleryRecord(int i, const GalleryRecord& record);
  std::optional<GalleryRecord> ReadGalleryRecord(int i);

  // --- creation archive (path keys under the data directory) ---
  std::string ArchiveRoot() const;              // <data dir>/Mesh/
  std::string ArchiveFolder(int level) const;   // <data dir>/Mesh/<level>

  SaveStore& store() { return store_; }

 private:
  std::int32_t IntOr(const char* key, std::int32_t fallback);
  double DoubleOr(const char* key, double fallback);
  std::optional<std::string> TextIfExists(const char* key);

  SaveStore& store_;
  Clock clock_;
};

}  // namespace ss
