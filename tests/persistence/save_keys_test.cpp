// The save-store keys as the game uses them: first-launch keys, the daily free-spin reset
// with an injected clock, the rating-prompt count, defaults and the gallery record.
#include <gtest/gtest.h>

#include <optional>

#include "persistence/SaveKeys.h"
#include "platform/log/Log.h"
#include "support/TempDir.h"

namespace ss {
namespace {

using test::TempDir;

// Checks the rules that SaveKeys lays over a SaveStore by writing through one and reading back
// through the other. Time comes from a clock the test holds: fn() returns a function that reads
// now at each call, so moving now forward or back is seen at once by keys built earlier. That
// function points at the FakeClock, which must therefore outlive the keys using it. Tests about
// later launches close the store and open another on the same folder, so what they see has gone
// through the disk.
struct FakeClock {
  DateTime now = DateTime::FromCivil(2024, 3, 30, 20, 0, 0);  // the night before a DST change
  SaveKeys::Clock fn() {
    return [this] { return now; };
  }
};

TEST(CheckDate, FirstLaunchStoresNowAndZeroSpinsAndIsANewDay) {
  TempDir dir;
  SaveStore store(dir.str());
  FakeClock clock;
  SaveKeys keys(store, clock.fn());
  EXPECT_TRUE(keys.CheckDate());
  EXPECT_EQ(store.LoadDateTime("Date"), clock.now);
  EXPECT_EQ(store.LoadInt("FreeSpinTimes"), 0);
}

TEST(CheckDate, ResetsOnlyAfterAWhole24Hours) {
  struct Case {
    const char* name;
    double hoursLater;
    bool newDay;
  };
  // The 60.0 matters: 59 / 60 in whole numbers is 0 and the case would test 23 hours instead of
  // about 23.98. The negative cases show that a clock set back gives no new spins.
  const Case cases[] = {
      {"same moment", 0, false},        {"23 h 59 min", 23 + 59 / 60.0, false}, {"exactly 24 h", 24, true},
      {"three days", 72.5, true},       {"clock set back an hour", -1, false},  {"clock set back a week", -24 * 7, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    SaveStore store(dir.str());
    FakeClock clock;
    SaveKeys keys(store, clock.fn());
    // Stores the starting date. Without this call the one below would be a first launch and report
    // a new day in each case.
    keys.CheckDate();
    store.SaveInt("FreeSpinTimes", 2);
    clock.now = clock.now.AddHours(c.hoursLater);
    EXPECT_EQ(keys.CheckDate(), c.newDay);
    EXPECT_EQ(store.LoadInt("FreeSpinTimes"), c.newDay ? 0 : 2);
    // Holds for the set-back clock too: the earlier time replaces the later one, and the next 24
    // hours count from there.
    EXPECT_EQ(store.LoadDateTime("Date"), clock.now);  // rewritten at every start
  }
}

// The wait is measured from the last start, not from the last reset. Thirty starts 23 hours apart
// cover 690 hours, yet each sees a gap of 23 and leaves the 3 used spins in place.
TEST(CheckDate, StartsTwentyThreeHoursApartEveryDayNeverReset) {
  TempDir dir;
  SaveStore store(dir.str());
  FakeClock clock;
  SaveKeys keys(store, clock.fn());
  keys.CheckDate();
  for (int day = 1; day <= 30; ++day) {
    store.SaveInt("FreeSpinTimes", 3);
    clock.now = clock.now.AddHours(23);
    EXPECT_FALSE(keys.CheckDate()) << "start " << day;
    EXPECT_EQ(store.LoadInt("FreeSpinTimes"), 3);
  }
}

TEST(CheckDate, SurvivesAReopenOfTheStore) {
  TempDir dir;
  FakeClock clock;
  {
    // Lives in its own block so that this store is gone before the second one opens the same
    // folder.
    SaveStore store(dir.str());
    SaveKeys(store, clock.fn()).CheckDate();
    store.SaveInt("FreeSpinTimes", 1);
  }
  clock.now = clock.now.AddHours(25);
  SaveStore store(dir.str());
  EXPECT_TRUE(SaveKeys(store, clock.fn()).CheckDate());
  EXPECT_EQ(store.LoadInt("FreeSpinTimes"), 0);
}

TEST(CheckDate, UnreadableDateCountsAsANewDay) {
  TempDir dir;
  SaveStore store(dir.str());
  // Text that is no date. It is handled like a missing one, with a reset and a fresh date, but
  // also logs an error that names the key.
  store.SaveString("Date", "yesterday");
  store.SaveInt("FreeSpinTimes", 3);
  FakeClock clock;
  LogCapture log;
  EXPECT_TRUE(SaveKeys(store, clock.fn()).CheckDate());
  EXPECT_EQ(store.LoadInt("FreeSpinTimes"), 0);
  EXPECT_EQ(store.LoadDateTime("Date"), clock.now);
  EXPECT_TRUE(log.Contains("\"Date\"", LogLevel::Error));
}

TEST(SaveKeys, FirstLaunchWritesItsKeysOnceAndCohortsAreNeverRedrawn) {
  TempDir dir;
  // Held in an optional so that the test can end the store halfway through. The reference and the
  // keys below point into it and must not be used after the reset.
  std::optional<SaveStore> open(std::in_place, dir.str());
  SaveStore& store = *open;
  SaveKeys keys(store);
  EXPECT_FALSE(keys.FirstTimeDone());
  EXPECT_FALSE(keys.HapticOn());
  EXPECT_TRUE(keys.UnlockedCones().empty());
  std::vector<std::string> reported;
  auto report = [&](const std::string& c) { reported.push_back(c); };
  int draws = 0;
  // Stands in for the random source: it checks the asked range of 1 to 11 and counts its calls, so
  // a redraw on a later launch would show as a third draw.
  auto draw = [&](int a, int b) {
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 11);
    return ++draws == 1 ? 1 : 2;  // "cohort_0", then "cohort_2"
  };

  EXPECT_TRUE(keys.RunFirstLaunch());
  keys.DrawCohorts(draw, report);
  EXPECT_EQ(store.LoadString("firstTime"), "done");
  EXPECT_EQ(store.LoadString("haptic"), "on");
  EXPECT_EQ(store.LoadIntList("unlockedCones"), std::vector<std::int32_t>{0});
  EXPECT_EQ(keys.Cohort(), "cohort_0");
  EXPECT_EQ(keys.Cohort2(), "cohort_2");
  EXPECT_EQ(reported, (std::vector<std::string>{"cohort_0", "cohort_2"}));

  // Later launches: nothing is rewritten or redrawn, even after the player changed things.
  keys.SetHaptic(false);
  keys.AppendUnlockedCone(18);
  open.reset();
  SaveStore reopened(dir.str());
  SaveKeys later(reopened);
  EXPECT_FALSE(later.RunFirstLaunch());
  // The cohorts are already stored, so neither the draw nor the report runs and both counts stay
  // at 2.
  later.DrawCohorts(draw, report);
  EXPECT_EQ(draws, 2);
  EXPECT_EQ(reported.size(), 2u);
  EXPECT_FALSE(later.HapticOn());
  EXPECT_EQ(later.UnlockedCones(), (std::vector<std::int32_t>{0, 18}));
}

TEST(SaveKeys, CohortDrawBoundaries) {
  struct Case {
    int first, second;
    const char* cohort;
    const char* cohort2;
  };
  // In the first draw 1 gives cohort_0, while 2, 5 and 10 give cohort_1. In the second, 1 and 2
  // give cohort_2, while 3 and 10 give cohort_3.
  for (const Case& c : {Case{1, 1, "cohort_0", "cohort_2"}, Case{2, 2, "cohort_1", "cohort_2"},
                        Case{10, 3, "cohort_1", "cohort_3"}, Case{5, 10, "cohort_1", "cohort_3"}}) {
    TempDir dir;
    SaveStore store(dir.str());
    SaveKeys keys(store);
    int n = 0;
    // The first call gets the first number and the next one the second, so the order of the two
    // draws matters. A null report is allowed and the cohorts are still stored.
    keys.DrawCohorts([&](int, int) { return n++ == 0 ? c.first : c.second; }, nullptr);
    EXPECT_EQ(keys.Cohort(), c.cohort);
    EXPECT_EQ(keys.Cohort2(), c.cohort2);
  }
}

TEST(SaveKeys, SessionCountRunsOneToFourThenDeletesAndStopsOnceRated) {
  TempDir dir;
  SaveStore store(dir.str());
  SaveKeys keys(store);
  std::vector<std::int32_t> seen;
  std::vector<bool> hidden;
  for (int start = 1; start <= 6; ++start) {
    hidden.push_back(keys.CountSession());
    // -1 marks a missing key. Starts one to four store 1 to 4, the fifth deletes the key and
    // returns true, and the sixth begins again at 1.
    seen.push_back(store.Exists("sessionCount") ? *store.LoadInt("sessionCount") : -1);
  }
  EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 2, 3, 4, -1, 1}));
  EXPECT_EQ(hidden, (std::vector<bool>{false, false, false, false, true, false}));
  keys.SetRatingGiven();
  // Once rated, a start no longer counts: the 1 left by the sixth start stays.
  EXPECT_FALSE(keys.CountSession());
  EXPECT_EQ(store.LoadInt("sessionCount"), 1);
  EXPECT_EQ(store.LoadBool("ratingGiven"), true);
}

TEST(SaveKeys, DefaultsStandForMissingKeysWithoutErrors) {
  TempDir dir;
  SaveStore store(dir.str());
  SaveKeys keys(store);
  LogCapture log;
  EXPECT_EQ(keys.Level(), 1);
  EXPECT_EQ(keys.EquippedCone(), 0);
  EXPECT_EQ(keys.Bg(), 0);
  EXPECT_EQ(keys.Star(), 0);
  EXPECT_EQ(keys.Money(), 0);
  EXPECT_EQ(keys.Gem(), 0);
  EXPECT_EQ(keys.SessionCount(), 0);
  EXPECT_EQ(keys.FreeSpinTimes(), 0);
  // These three come back empty instead of as a default, so a caller can tell "never stored" from
  // a stored value.
  EXPECT_FALSE(keys.InterstitialCount().has_value());
  EXPECT_FALSE(keys.Cohort().has_value());
  EXPECT_FALSE(keys.Date().has_value());
  EXPECT_FALSE(keys.RatingGiven());
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  // "FirstSpin" is created as true when first asked.
  EXPECT_TRUE(keys.FirstSpin());
  EXPECT_EQ(store.LoadBool("FirstSpin"), true);
  keys.SetFirstSpin(false);
  EXPECT_FALSE(keys.FirstSpin());
}

TEST(SaveKeys, AmountsAreNeverStoredBelowZero) {
  TempDir dir;
  SaveStore store(dir.str());
  SaveKeys keys(store);
  // A negative amount is stored as 0, even one as small as -0.01, while 2.5 keeps its fraction.
  keys.SetMoney(-5);
  keys.SetGem(-0.01);
  keys.SetStar(2.5);
  EXPECT_EQ(store.LoadDouble("money"), 0);
  EXPECT_EQ(store.LoadDouble("gem"), 0);
  EXPECT_EQ(store.LoadDouble("star"), 2.5);
}

TEST(SaveKeys, InterstitialMilestonesAreTagsOfOneContainer) {
  TempDir dir;
  SaveStore store(dir.str());
  SaveKeys keys(store);
  EXPECT_FALSE(keys.InterstitialMilestone(10));
  // Milestone and count don't overwrite each other: the tag for 10 holds "done" while the count
  // reads back as 11, and milestone 20 stays unset.
  keys.MarkInterstitialMilestone(10);
  keys.SetInterstitialCount(11);
  EXPECT_TRUE(store.Exists("interstitialcount?tag=10"));
  EXPECT_EQ(store.LoadString("interstitialcount?tag=10"), "done");
  EXPECT_FALSE(keys.InterstitialMilestone(20));
  EXPECT_EQ(keys.InterstitialCount(), 11);
}

TEST(SaveKeys, GalleryRecordsRoundTripAndEntriesAreNumberedWithoutGaps) {
  TempDir dir;
  std::optional<SaveStore> open(std::in_place, dir.str());
  SaveKeys keys(*open);
  EXPECT_EQ(keys.FirstFreeGalleryEntry(), 0);
  // The empty third value is the cone. It must come back empty and not as 0, which would be a
  // valid cone number.
  keys.WriteGalleryRecord(0, {3, 1, std::nullopt, false});
  GalleryRecord procedural{2, 4, 7, true, 5, 0, 1};
  keys.WriteGalleryRecord(1, procedural);
  EXPECT_EQ(keys.FirstFreeGalleryEntry(), 2);
  EXPECT_EQ(keys.GalleryEntryCount(), 2);

  open.reset();
  SaveStore reopened(dir.str());
  SaveKeys later(reopened);
  auto plain = later.ReadGalleryRecord(0);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->creamID, 3);
  EXPECT_FALSE(plain->coneID.has_value());
  EXPECT_FALSE(plain->procedural);
  // A record that isn't procedural leaves its procedural and colour tags unwritten, so reading has
  // to take their absence as false.
  EXPECT_FALSE(reopened.Exists("galleryData_0?tag=procedural"));
  EXPECT_FALSE(reopened.Exists("galleryData_0?tag=color1"));
  auto back = later.ReadGalleryRecord(1);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->coneID, 7);
  EXPECT_TRUE(back->procedural);
  EXPECT_EQ(back->color1, 5);
  EXPECT_EQ(back->color3, 1);
  EXPECT_FALSE(later.ReadGalleryRecord(2).has_value());
  EXPECT_EQ(SaveKeys::GalleryImageKey(12), "galleryImg_12.png");
  EXPECT_EQ(later.ArchiveFolder(12), dir.str() + "/Mesh/12");
}

}  // namespace
}  // namespace ss
