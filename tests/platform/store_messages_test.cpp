// What the store says when something goes wrong is read by people: each failure names the
// file and gives a hint picked from the error itself (a folder in the way is not a full
// disk, a bad path is not a permissions problem), and the journal's damage message says
// whether updates were lost only when they were.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/store/DurableFile.h"
#include "platform/store/SaveStore.h"
#include "platform/store/StoreJournal.h"
#include "platform/store_test_util.h"
#include "support/TempDir.h"

namespace ss {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// A way a write can fail, the file it is aimed at, and what its message must and must not say.
struct WriteFault {
  const char* name;
  std::function<std::string(const std::string& dir)> prepare;  // returns the target path
  const char* hint;
  std::vector<const char*> wrongHints;
  bool needsNonRoot = false;
};

std::vector<WriteFault> WriteFaults() {
  return {
      {"a folder in the way",
       [](const std::string& d) {
         fs::create_directories(d + "/shot.png/inside");
         return d + "/shot.png";
       },
       "a folder is in the way",
       {"disk", "permission"}},
      {"a file where a folder of the path belongs",
       [](const std::string& d) {
         test::WriteRaw(d + "/out", "a file");
         return d + "/out/shot.png";
       },
       "part of the path is a file",
       {"disk", "permission"}},
      {"a folder without write permission",
       [](const std::string& d) {
         fs::create_directories(d + "/locked");
         fs::permissions(d + "/locked", fs::perms::owner_read | fs::perms::owner_exec);
         return d + "/locked/shot.png";
       },
       "no permission",
       {"disk", "folder is in the way"},
       true},
  };
}

// Every writer the game has: the store's durable write (directly and under a path key) and
// the plain atomic write screenshots and reports go through.
struct Writer {
  const char* name;
  // Writes to `path`; returns what it said about the failure (empty when it succeeded).
  std::function<std::string(const std::string& dataDir, const std::string& path)> write;
};

std::vector<Writer> Writers() {
  return {
      {"durable write",
       [](const std::string&, const std::string& path) {
         std::string error;
         return DurableFile::Write(path, std::string_view("bytes"), true, &error) ? std::string() : error;
       }},
      {"atomic write",
       [](const std::string&, const std::string& path) {
         LogCapture log;
         if (Files::WriteAtomic(path, std::string("bytes"))) return std::string();
         auto records = log.records();
         return records.empty() ? std::string("(nothing logged)") : records.back().text;
       }},
      {"path key",
       [](const std::string& dataDir, const std::string& path) {
         LogCapture log;
         SaveStore store(dataDir);
         if (store.SaveIntList(path, {1, 2})) return std::string();
         auto records = log.records();
         return records.empty() ? std::string("(nothing logged)") : records.back().text;
       }},
  };
}

TEST(StoreMessages, AFailedWriteNamesTheFileAndHintsFromTheError) {
  const bool root = ::geteuid() == 0;
  for (const auto& fault : WriteFaults()) {
    if (fault.needsNonRoot && root) continue;  // root writes whatever the permissions
    for (const auto& writer : Writers()) {
      SCOPED_TRACE(std::string(writer.name) + ", " + fault.name);
      TempDir dir;
      std::string path = fault.prepare(dir.str());
      std::string said = writer.write(dir.str(), path);
      ASSERT_FALSE(said.empty()) << "the write succeeded";
      EXPECT_NE(said.find(path), std::string::npos) << said;
      EXPECT_NE(said.find(fault.hint), std::string::npos) << said;
      for (const char* wrong : fault.wrongHints) EXPECT_EQ(said.find(wrong), std::string::npos) << said;
    }
  }
}

// The journal's damage message, depending on what the damaged journal could have held.
TEST(StoreMessages, AJournalSetAsideSaysUpdatesAreLostOnlyWhenTheyAre) {
  struct Case {
    const char* name;
    bool pending;  // an acknowledged update was still only in the journal
    void (*damage)(std::string& journal);
    bool lost;
  };
  auto truncate = [](std::string& j) { j.resize(j.size() / 2); };
  auto breakHeader = [](std::string& j) { j[1] ^= 0x20; };
  const Case cases[] = {
      {"closed cleanly, then cut short", false, truncate, false},
      {"closed cleanly, then its header broken", false, breakHeader, false},
      {"an update pending, then cut short", true, truncate, true},
      {"an update pending, then its header broken", true, breakHeader, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir live, image;
    std::string data;
    {
      { SaveStore(live.str()).SaveInt("level", 1); }  // closed: the journal is retired
      SaveStore store(live.str());
      if (c.pending) store.SaveInt("level", 2);
      fs::copy(live.path(), image.str() + "/data", fs::copy_options::recursive);
      data = image.str() + "/data";
    }
    std::string path = data + "/store/journal.bin";
    std::string journal = test::ReadRaw(path);
    c.damage(journal);
    test::WriteRaw(path, journal);
    LogCapture log;
    SaveStore opened(data);
    EXPECT_TRUE(log.Contains(path, LogLevel::Error));
    if (c.lost) {
      EXPECT_TRUE(log.Contains("are lost", LogLevel::Error));
      EXPECT_FALSE(log.Contains("nothing is lost", LogLevel::Error));
    } else {
      EXPECT_TRUE(log.Contains("nothing is lost", LogLevel::Error));
      EXPECT_FALSE(log.Contains("are lost", LogLevel::Error));
    }
    EXPECT_EQ(opened.LoadInt("level"), 1);
  }
}

}  // namespace
}  // namespace ss
