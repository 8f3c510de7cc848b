// Batched updates: several keys across the plain keys and two containers saved as one
// update must survive a crash all together or not at all. The journal record of the batch
// is cut at every byte (what a kill mid-append leaves: its first bytes on disk, the old
// content after them) and, separately, each of its bytes is put back to the old content
// (a torn sector inside it); every such crash image must open to all the new values or
// to all the old ones. A batch that cannot be stored whole changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/store/SaveStore.h"
#include "platform/store_test_util.h"
#include "support/TempDir.h"

namespace ss {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// A cone bought with gems and recorded in two gallery-style containers: keys that are only
// right together.
StoreBatch Purchase() {
  StoreBatch b;
  b.SaveDouble("gem", 40)
      .SaveIntList("unlockedCones", {0, 3})
      .SaveInt("equippedCone", 3)
      .SaveInt("galleryData_1?tag=coneID", 3)
      .SaveString("receipt?tag=last", "cone 3");
  return b;
}

void Before(SaveStore& s) {
  s.SaveDouble("gem", 140);
  s.SaveIntList("unlockedCones", {0});
  s.SaveInt("equippedCone", 0);
  s.SaveInt("galleryData_1?tag=coneID", 0);
  s.SaveInt("level", 9);
}

enum class Seen { Old, New, Mixed };

// Which of the two states the store holds; "level" is outside the batch and must stay.
Seen Classify(SaveStore& s, std::string* detail) {
  const bool gemNew = s.LoadDouble("gem") == 40.0;
  const bool gemOld = s.LoadDouble("gem") == 140.0;
  const auto cones = s.LoadIntList("unlockedCones");
  const bool conesNew = cones == std::vector<std::int32_t>{0, 3};
  const bool conesOld = cones == std::vector<std::int32_t>{0};
  const bool equipNew = s.LoadInt("equippedCone") == 3, equipOld = s.LoadInt("equippedCone") == 0;
  const bool tagNew = s.LoadInt("galleryData_1?tag=coneID") == 3, tagOld = s.LoadInt("galleryData_1?tag=coneID") == 0;
  const bool receiptNew = s.Exists("receipt?tag=last") && s.LoadString("receipt?tag=last") == "cone 3";
  const bool receiptOld = !s.Exists("receipt");
  *detail = "gem " + std::to_string(s.LoadDouble("gem").value_or(-1)) + ", cones " +
            std::to_string(cones ? cones->size() : 0) + ", equipped " +
            std::to_string(s.LoadInt("equippedCone").value_or(-1)) + ", tag " +
            std::to_string(s.LoadInt("galleryData_1?tag=coneID").value_or(-1)) + ", receipt " +
            (receiptNew ? "new" : receiptOld ? "none" : "other");
  if (s.LoadInt("level") != 9) return Seen::Mixed;
  if (gemNew && conesNew && equipNew && tagNew && receiptNew) return Seen::New;
  if (gemOld && conesOld && equipOld && tagOld && receiptOld) return Seen::Old;
  return Seen::Mixed;
}

// The store folder as a list of (relative path, bytes).
using Tree = std::vector<std::pair<std::string, std::string>>;
Tree ReadTree(const fs::path& root) {
  Tree t;
  for (auto& e : fs::recursive_directory_iterator(root)) {
    if (e.is_regular_file()) t.emplace_back(fs::relative(e.path(), root).string(), test::ReadRaw(e.path().string()));
  }
  return t;
}
void WriteTree(const fs::path& root, const Tree& t) {
  for (auto& [rel, bytes] : t) test::WriteRaw((root / rel).string(), bytes);
}

struct Images {
  Tree before;         // the data directory with the old values folded in, journal retired
  std::string oldJournal, newJournal;
  std::size_t from = 0, to = 0;  // the batch's record: the bytes that differ
};

Images MakeImages() {
  Images im;
  TempDir live;
  {
    SaveStore s(live.str());
    Before(s);
  }
  im.before = ReadTree(live.path());
  const std::string journal = live.str() + "/store/journal.bin";
  im.oldJournal = test::ReadRaw(journal);
  {
    SaveStore s(live.str());
    EXPECT_TRUE(s.Save(Purchase()));
    // Read while the store is open: the disk as a kill would leave it.
    im.newJournal = test::ReadRaw(journal);
  }
  EXPECT_EQ(im.oldJournal.size(), im.newJournal.size());
  im.from = im.oldJournal.size();
  for (std::size_t i = 0; i < im.oldJournal.size(); ++i) {
    if (im.oldJournal[i] == im.newJournal[i]) continue;
    if (im.from == im.oldJournal.size()) im.from = i;
    im.to = i + 1;
  }
  return im;
}

// Opens the directory `before` with `journal` in place of its journal.
Seen OpenWith(const Images& im, const std::string& journal, std::string* detail) {
  TempDir dir;
  WriteTree(dir.path(), im.before);
  test::WriteRaw(dir.str() + "/store/journal.bin", journal);
  SaveStore s(dir.str());
  return Classify(s, detail);
}

TEST(StoreBatch, IsOneJournalRecordThatAKillAtAnyByteKeepsWholeOrDrops) {
  const Images im = MakeImages();
  ASSERT_LT(im.from, im.to) << "the batch left no record in the journal";
  // Nothing outside one contiguous record changed: the batch is a single append.
  ASSERT_EQ(im.oldJournal.substr(0, im.from), im.newJournal.substr(0, im.from));
  LogCapture quiet;
  for (std::size_t cut = im.from; cut <= im.to; ++cut) {
    std::string torn = im.oldJournal;
    torn.replace(im.from, cut - im.from, im.newJournal, im.from, cut - im.from);
    std::string detail;
    const Seen seen = OpenWith(im, torn, &detail);
    // Only the whole record counts; any shorter prefix is an append that was never
    // acknowledged.
    EXPECT_EQ(seen, cut == im.to ? Seen::New : Seen::Old)
        << "record cut after " << (cut - im.from) << " of " << (im.to - im.from) << " bytes: " << detail;
  }
}

TEST(StoreBatch, AnyByteOfTheRecordLostKeepsAllOrNone) {
  const Images im = MakeImages();
  ASSERT_LT(im.from, im.to);
  LogCapture quiet;
  for (std::size_t at = im.from; at < im.to; ++at) {
    std::string hole = im.newJournal;
    hole[at] = im.oldJournal[at];
    std::string detail;
    EXPECT_NE(OpenWith(im, hole, &detail), Seen::Mixed) << "byte " << (at - im.from) << " lost: " << detail;
  }
}

TEST(StoreBatch, SavesEveryValueAndAcknowledgesThemOnce) {
  TempDir dir;
  std::vector<std::vector<std::string>> acks;
  {
    SaveStore s(dir.str());
    Before(s);
    const Registration hook = SaveStore::SetAckHook([&](const std::vector<std::string>& keys) { acks.push_back(keys); });
    ASSERT_TRUE(s.Save(Purchase()));
    std::string detail;
    EXPECT_EQ(Classify(s, &detail), Seen::New) << detail;
  }
  ASSERT_EQ(acks.size(), 1u);
  EXPECT_EQ(acks[0], Purchase().Keys());
  SaveStore reopened(dir.str());
  std::string detail;
  EXPECT_EQ(Classify(reopened, &detail), Seen::New) << detail;
}

// Each way a batch cannot be stored whole: nothing of it is saved, in memory or on disk,
// the error names its keys, and nothing is acknowledged.
TEST(StoreBatch, ABatchThatCannotBeStoredWholeChangesNothing) {
  struct Case {
    const char* name;
    void (*spoil)(StoreBatch& b, const std::string& dataDir);
    const char* why;
  };
  const Case cases[] = {
      {"a path key", [](StoreBatch& b, const std::string& d) { b.SaveInt(d + "/Mesh/1/HasDecorate", 1); },
       "cannot join a batch"},
      {"an empty tag", [](StoreBatch& b, const std::string&) { b.SaveInt("galleryData_2?tag=", 1); }, "tag"},
      {"an infinite amount",
       [](StoreBatch& b, const std::string&) { b.SaveDouble("money", std::numeric_limits<double>::infinity()); },
       "not a finite number"},
      {"a path outside the data directory", [](StoreBatch& b, const std::string&) { b.SaveInt("/etc/x", 1); },
       "rejected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    SaveStore s(dir.str());
    Before(s);
    StoreBatch b = Purchase();
    c.spoil(b, dir.str());
    int acked = 0;
    const Registration hook = SaveStore::SetAckHook([&](const std::vector<std::string>&) { ++acked; });
    LogCapture log;
    EXPECT_FALSE(s.Save(b));
    EXPECT_EQ(acked, 0);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    const std::string line = log.records().back().text;
    EXPECT_NE(line.find("\"gem\""), std::string::npos) << line;
    EXPECT_NE(line.find(c.why), std::string::npos) << line;
    std::string detail;
    EXPECT_EQ(Classify(s, &detail), Seen::Old) << detail;
  }
}

// A batch that finds the journal full folds it into the files first and still lands as
// one record: a crash image taken right after holds all of it.
TEST(StoreBatch, AFullJournalIsFoldedFirstAndTheBatchStaysWhole) {
  TempDir live, image;
  SaveStore s(live.str());
  Before(s);
  // Each save journals the whole plain-key document, so a 60 KB note fills the journal
  // within a few saves.
  const std::string note(60000, 'n');
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(s.SaveString("note", note + std::to_string(i)));
  ASSERT_TRUE(s.Save(Purchase()));
  fs::copy(live.path(), image.path() / "data", fs::copy_options::recursive);
  SaveStore crashed((image.path() / "data").string());
  std::string detail;
  EXPECT_EQ(Classify(crashed, &detail), Seen::New) << detail;
  EXPECT_EQ(crashed.LoadString("note"), note + "2");
}

}  // namespace
}  // namespace ss
