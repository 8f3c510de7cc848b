// The preference store (explicit flush, own file, clear) and the one-record JSON glue the
// red-envelope record is stored with.
#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/store/JsonRecord.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/SaveStore.h"
#include "platform/store_test_util.h"
#include "support/TempDir.h"

namespace ss {
namespace {

using test::TempDir;

// Each store test works in its own temporary folder and, where the disk matters, compares two
// views of one path: the prefs object, which sees its own edits at once, and a second
// PreferenceStore on the same path, which sees what the file holds. Setting or deleting a key must
// stay invisible to the second until Flush(), while DeleteAll() needs no flush. The JsonRecord
// tests touch no file: they turn an Envelope into text and back, and expect unusable text to give
// an empty result and a logged error.
TEST(PreferenceStore, ChangesReachTheDiskOnlyWhenFlushed) {
  TempDir dir;
  const std::string path = dir.str() + "/prefs.json";
  PreferenceStore prefs(path);
  prefs.SetString("HongbaoStarter.HongbaoData", "{\"a\":1}");
  EXPECT_EQ(prefs.GetString("HongbaoStarter.HongbaoData"), "{\"a\":1}");
  // The fallback "none" distinguishes a key that is absent from one stored as empty text.
  EXPECT_EQ(PreferenceStore(path).GetString("HongbaoStarter.HongbaoData", "none"), "none");
  ASSERT_TRUE(prefs.Flush());
  EXPECT_EQ(PreferenceStore(path).GetString("HongbaoStarter.HongbaoData"), "{\"a\":1}");

  prefs.DeleteKey("HongbaoStarter.HongbaoData");
  EXPECT_FALSE(prefs.HasKey("HongbaoStarter.HongbaoData"));
  EXPECT_TRUE(PreferenceStore(path).HasKey("HongbaoStarter.HongbaoData"));
  prefs.Flush();
  EXPECT_FALSE(PreferenceStore(path).HasKey("HongbaoStarter.HongbaoData"));
}

TEST(PreferenceStore, DeleteAllClearsAndSticksAtOnce) {
  TempDir dir;
  const std::string path = dir.str() + "/prefs.json";
  PreferenceStore prefs(path);
  prefs.SetString("a", "1");
  prefs.SetString("b", "2");
  prefs.Flush();
  ASSERT_TRUE(prefs.DeleteAll());
  EXPECT_FALSE(prefs.HasKey("a"));
  // No Flush() follows DeleteAll(), so a new store finding neither key shows that the clearing
  // itself reached the file.
  PreferenceStore reopened(path);
  EXPECT_FALSE(reopened.HasKey("a"));
  EXPECT_FALSE(reopened.HasKey("b"));
}

TEST(PreferenceStore, LivesInItsOwnFileApartFromTheSaveStore) {
  TempDir dir;
  // This temporary store is closed at the end of the statement, before the preference file in the
  // same folder is touched.
  SaveStore(dir.str()).SaveString("HongbaoStarter.HongbaoData", "save store");
  PreferenceStore prefs(dir.str() + "/" + PreferenceStore::kFileName);
  prefs.SetString("HongbaoStarter.HongbaoData", "prefs");
  prefs.Flush();
  prefs.DeleteAll();
  EXPECT_EQ(SaveStore(dir.str()).LoadString("HongbaoStarter.HongbaoData"), "save store");
}

TEST(PreferenceStore, FailedFlushKeepsTheChangesPending) {
  TempDir dir;
  // The file's folder is a file, so the write cannot happen.
  test::WriteRaw(dir.str() + "/blocked", "x");
  PreferenceStore prefs(dir.str() + "/blocked/prefs.json");
  prefs.SetString("k", "v");
  LogCapture log;
  EXPECT_FALSE(prefs.Flush());
  // A failed flush must leave the store dirty, as the change exists in memory alone.
  EXPECT_TRUE(prefs.dirty());
  EXPECT_TRUE(log.Contains("preference store: cannot write", LogLevel::Error));
  EXPECT_EQ(prefs.GetString("k"), "v");
}

struct Envelope {
  double hongbaoAmount = 0;
  bool gotNewUserHongbao = false;
};
// The macro generates the to_json and from_json that JsonRecord needs, and must stand in
// Envelope's own namespace to be found. Its from_json throws when a member is absent, which the
// last bad text below exercises.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Envelope, hongbaoAmount, gotNewUserHongbao)

TEST(JsonRecord, WritesExactlyTheMembersAndReadsThemBack) {
  std::string text = JsonRecord::Write(Envelope{8.88, true});
  auto doc = nlohmann::json::parse(text);
  EXPECT_EQ(doc.size(), 2u);
  EXPECT_EQ(doc["hongbaoAmount"], 8.88);
  EXPECT_EQ(doc["gotNewUserHongbao"], true);
  auto back = JsonRecord::Read<Envelope>(text, "red envelope");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->hongbaoAmount, 8.88);
  EXPECT_TRUE(back->gotNewUserHongbao);
}

TEST(JsonRecord, BadTextIsAnErrorNotAThrow) {
  // In order: no text, an object cut short, an array instead of an object, a member of the wrong
  // type, and a missing member.
  for (const char* text : {"", "{", "[1]", R"({"hongbaoAmount":"lots","gotNewUserHongbao":true})",
                           R"({"gotNewUserHongbao":true})"}) {
    SCOPED_TRACE(text);
    LogCapture log;
    EXPECT_FALSE(JsonRecord::Read<Envelope>(text, "red envelope").has_value());
    EXPECT_TRUE(log.Contains("red envelope", LogLevel::Error));
  }
}

}  // namespace
}  // namespace ss
