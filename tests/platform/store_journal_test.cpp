// The save store's journal: an acknowledged update lives in the journal until the files
// are brought up to date, so a crash image (the directory as the disk holds it while the
// store is open) must open to the same values; a torn last record is dropped; a damaged
// journal is reported; a full journal is folded into the files without losing anything.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <optional>

#include "platform/log/Log.h"
#include "platform/store/SaveStore.h"
#include "platform/store/StoreJournal.h"
#include "platform/store_test_util.h"
#include "support/TempDir.h"

namespace ss {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// What a power cut would leave: the files as they are on disk right now.
std::string CrashImage(const TempDir& live, const TempDir& image) {
  std::string to = image.str() + "/data";
  fs::copy(live.path(), to, fs::copy_options::recursive);
  return to;
}

TEST(StoreJournal, CrashImageOpensToEveryAcknowledgedValue) {
  TempDir live, image;
  SaveStore store(live.str());
  store.SaveInt("level", 1);
  store.SaveInt("level", 2);
  store.SaveInt("galleryData_3?tag=creamID", 7);
  store.SaveInt("galleryData_4?tag=creamID", 8);
  store.Delete("galleryData_4");
  std::string data = CrashImage(live, image);
  LogCapture log;
  {
    SaveStore crashed(data);
    EXPECT_EQ(crashed.LoadInt("level"), 2);
    EXPECT_EQ(crashed.LoadInt("galleryData_3?tag=creamID"), 7);
    EXPECT_FALSE(crashed.Exists("galleryData_4"));
  }
  // Opening folded the journal into the files.
  EXPECT_EQ(nlohmann::json::parse(test::ReadRaw(data + "/store/keys.json"))["keys"]["level"]["value"], 2);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(StoreJournal, TornLastRecordIsDroppedAndEarlierOnesKept) {
  TempDir live, image;
  SaveStore store(live.str());
  store.SaveInt("level", 1);
  store.SaveInt("level", 2);
  std::string data = CrashImage(live, image);
  std::string journal = test::ReadRaw(data + "/store/journal.bin");
  std::uint32_t first;
  std::memcpy(&first, journal.data() + StoreJournal::kHeaderSize, 4);
  std::size_t second = StoreJournal::kHeaderSize + 16 + first;
  journal[second + 20] ^= 0x5A;  // inside the second record's payload
  test::WriteRaw(data + "/store/journal.bin", journal);
  LogCapture log;
  SaveStore crashed(data);
  EXPECT_EQ(crashed.LoadInt("level"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);  // a torn append is expected after a crash
  // And the store writes on from there.
  EXPECT_TRUE(crashed.SaveInt("level", 3));
}

TEST(StoreJournal, DamagedJournalIsReportedAndTheFilesAreUsed) {
  TempDir live;
  { SaveStore(live.str()).SaveInt("level", 1); }  // on file
  SaveStore store(live.str());
  store.SaveInt("level", 2);  // only in the journal
  for (const auto& damage : test::Damages()) {
    SCOPED_TRACE(damage.name);
    TempDir image;
    std::string data = CrashImage(live, image);
    std::string path = data + "/store/journal.bin";
    test::WriteRaw(path, damage.apply(test::ReadRaw(path)));
    LogCapture log;
    {
      SaveStore crashed(data);
      EXPECT_EQ(crashed.LoadInt("level"), 1);
      EXPECT_TRUE(log.Contains("journal", LogLevel::Error));
      EXPECT_TRUE(crashed.SaveInt("level", 4));
    }
    EXPECT_EQ(SaveStore(data).LoadInt("level"), 4);
    EXPECT_EQ(test::FilesContaining(data + "/store", "journal.bin.damaged-").size(), 1u);
  }
}

// A journal that exists but cannot be opened is not replaced in silence: the reason is
// logged, the old one set aside, and a new one made that works like the first.
void ExpectUnreadableJournalIsSetAside(void (*makeUnreadable)(const std::string&), const char* reason) {
  TempDir live, image, after;
  { SaveStore(live.str()).SaveInt("level", 1); }
  std::string journal = live.str() + "/store/journal.bin";
  makeUnreadable(journal);
  LogCapture log;
  SaveStore store(live.str());
  EXPECT_TRUE(log.Contains(reason, LogLevel::Error));
  EXPECT_TRUE(log.Contains(journal, LogLevel::Error));
  auto aside = test::FilesContaining(live.str() + "/store", "journal.bin.damaged-");
  ASSERT_EQ(aside.size(), 1u);
  fs::permissions(aside[0], fs::perms::owner_all);  // kept for inspection; the crash image copies it
  EXPECT_TRUE(fs::is_regular_file(journal));
  EXPECT_EQ(store.LoadInt("level"), 1);
  // The new journal carries acknowledged updates across a crash, as the old one did.
  ASSERT_TRUE(store.SaveInt("level", 4));
  std::string data = CrashImage(live, image);
  EXPECT_EQ(fs::file_size(data + "/store/journal.bin"), StoreJournal::kCapacity);
  EXPECT_EQ(SaveStore(data).LoadInt("level"), 4);
}

TEST(StoreJournal, AFolderInPlaceOfTheJournalIsReportedAndSetAside) {
  ExpectUnreadableJournalIsSetAside(
      [](const std::string& j) {
        fs::remove(j);
        fs::create_directories(j + "/inside");
      },
      "Is a directory");
}

TEST(StoreJournal, AJournalWithoutPermissionIsReportedAndSetAside) {
  if (::geteuid() == 0) GTEST_SKIP() << "root opens files whatever their permissions";
  ExpectUnreadableJournalIsSetAside([](const std::string& j) { fs::permissions(j, fs::perms::none); },
                                    "Permission denied");
}

TEST(StoreJournal, FullJournalIsFoldedIntoTheFilesWithoutLoss) {
  TempDir live, image;
  SaveStore store(live.str());
  // Far more than one journal's worth of records.
  const int rounds = 1200;
  for (int n = 0; n < rounds; ++n) {
    std::string c = "galleryData_" + std::to_string(n % 50) + "?tag=";
    ASSERT_TRUE(store.SaveInt(c + "creamID", n));
    ASSERT_TRUE(store.SaveString(c + "note", std::string(600, static_cast<char>('a' + n % 26))));
  }
  std::string data = CrashImage(live, image);
  SaveStore crashed(data);
  EXPECT_EQ(crashed.containerCount(), 50u);
  for (int i = 0; i < 50; ++i) {
    int last = rounds - 50 + i;
    EXPECT_EQ(crashed.LoadInt("galleryData_" + std::to_string(i) + "?tag=creamID"), last);
  }
}

TEST(StoreJournal, ASecondStoreOnTheSameDirectoryIsAnError) {
  TempDir dir;
  SaveStore first(dir.str());
  first.SaveInt("level", 1);
  LogCapture log;
  SaveStore second(dir.str());
  EXPECT_TRUE(log.Contains("already open", LogLevel::Error));
  EXPECT_EQ(first.LoadInt("level"), 1);
}

}  // namespace
}  // namespace ss
