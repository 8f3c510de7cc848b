// Damaged store and preference files: each is reported as an error, set aside under a
// timestamped name, and the last good version (the backup) is used; without a good backup
// the store starts empty. Never a crash, never a silent overwrite.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/log/Log.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/SaveStore.h"
#include "platform/store_test_util.h"
#include "support/TempDir.h"

namespace ss {
namespace {

using test::TempDir;

// Damages that keep the file valid JSON but break what the store expects of it.
std::vector<test::Damage> AllDamages() {
  auto d = test::Damages();
  d.push_back({"wrong JSON types", [](const std::string&) {
                 return std::string(R"({"format":1,"keys":{"level":{"type":"int32","value":"seven"}},)"
                                    R"("tags":{"creamID":{"type":"bool","value":3}},)"
                                    R"("values":{"HongbaoStarter.HongbaoData":42}})");
               }});
  d.push_back({"JSON array", [](const std::string&) { return std::string("[1,2,3]"); }});
  d.push_back({"unknown format", [](const std::string& g) {
                 auto j = nlohmann::json::parse(g);
                 j["format"] = 99;
                 return j.dump();
               }});
  return d;
}

// Which store file is damaged, and how the test reads the value it held.
struct Target {
  const char* name;
  // Writes version 1 then version 2 (so a backup of version 1 exists); returns the file.
  std::function<std::string(const std::string& dataDir)> prepare;
  // The value read after reopening: 2 = intact, 1 = backup, 0 = absent, -1 = unreadable.
  std::function<int(const std::string& dataDir)> read;
};

std::vector<Target> Targets() {
  return {
      {"plain keys",
       [](const std::string& d) {
         // Two sessions: the files are brought up to date from the journal when a store
         // closes, and the backup is the version before that.
         SaveStore(d).SaveInt("level", 1);
         SaveStore s(d);
         s.SaveInt("level", 2);
         return s.storeDir() + "/keys.json";
       },
       [](const std::string& d) {
         SaveStore s(d);
         return s.Exists("level") ? s.LoadInt("level").value_or(-1) : 0;
       }},
      {"container",
       [](const std::string& d) {
         SaveStore(d).SaveInt("galleryData_0?tag=creamID", 1);
         SaveStore s(d);
         s.SaveInt("galleryData_0?tag=creamID", 2);
         return s.storeDir() + "/containers/galleryData_0.json";
       },
       [](const std::string& d) {
         SaveStore s(d);
         return s.Exists("galleryData_0?tag=creamID") ? s.LoadInt("galleryData_0?tag=creamID").value_or(-1) : 0;
       }},
      {"path file",
       [](const std::string& d) {
         SaveStore s(d);
         s.SaveIntList(d + "/Mesh/3/list", {1});
         s.SaveIntList(d + "/Mesh/3/list", {2});
         return d + "/Mesh/3/list";
       },
       [](const std::string& d) {
         SaveStore s(d);
         auto v = s.LoadIntList(d + "/Mesh/3/list");
         return v && v->size() == 1 ? (*v)[0] : -1;
       }},
      {"path mesh",
       [](const std::string& d) {
         SaveStore s(d);
         Mesh one = test::QuadStrip();
         s.SaveMesh(d + "/Mesh/3/0.mesh", one);
         Mesh two = test::QuadStrip();
         two.SetVertices({{2, 2, 2}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 2, 0}, {1, 2, 0}});
         s.SaveMesh(d + "/Mesh/3/0.mesh", two);
         return d + "/Mesh/3/0.mesh";
       },
       [](const std::string& d) {
         SaveStore s(d);
         auto m = s.LoadMesh(d + "/Mesh/3/0.mesh");
         return m ? (m->vertices()[0].x == 2 ? 2 : 1) : -1;
       }},
      {"preferences",
       [](const std::string& d) {
         PreferenceStore p(d + "/prefs.json");
         p.SetString("k", "1");
         p.Flush();
         p.SetString("k", "2");
         p.Flush();
         return d + "/prefs.json";
       },
       [](const std::string& d) {
         PreferenceStore p(d + "/prefs.json");
         return p.HasKey("k") ? std::stoi(p.GetString("k")) : 0;
       }},
  };
}

TEST(StoreDamage, DamagedFileIsSetAsideAndTheBackupIsUsed) {
  for (const auto& target : Targets()) {
    for (const auto& damage : AllDamages()) {
      SCOPED_TRACE(std::string(target.name) + ", " + damage.name);
      TempDir dir;
      std::string file = target.prepare(dir.str());
      std::string good = test::ReadRaw(file);
      if (std::string(damage.name) == "unknown format" && good.front() != '{') continue;  // binary files
      test::WriteRaw(file, damage.apply(good));
      LogCapture log;
      EXPECT_EQ(target.read(dir.str()), 1);
      EXPECT_TRUE(log.Contains("is damaged", LogLevel::Error));
      EXPECT_TRUE(log.Contains("last good version", LogLevel::Error));
      auto aside = test::FilesContaining(std::filesystem::path(file).parent_path(),
                                         std::filesystem::path(file).filename().string() + ".damaged-");
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_EQ(test::ReadRaw(aside[0]), damage.apply(good));  // kept for inspection, not overwritten
      // The backup is the file again, so the next start is quiet.
      LogCapture next;
      EXPECT_EQ(target.read(dir.str()), 1);
      EXPECT_EQ(next.Count(LogLevel::Error), 0);
    }
  }
}

TEST(StoreDamage, DamagedFileAndBackupStartEmptyWithAnError) {
  for (const auto& target : Targets()) {
    for (const auto& damage : AllDamages()) {
      SCOPED_TRACE(std::string(target.name) + ", " + damage.name);
      TempDir dir;
      std::string file = target.prepare(dir.str());
      std::string good = test::ReadRaw(file);
      if (std::string(damage.name) == "unknown format" && good.front() != '{') continue;
      test::WriteRaw(file, damage.apply(good));
      test::WriteRaw(file + ".bak", damage.apply(good));
      LogCapture log;
      int value = target.read(dir.str());
      EXPECT_TRUE(value == 0 || value == -1) << value;
      EXPECT_TRUE(log.Contains("backup is damaged too", LogLevel::Error));
      // The store goes on working.
      if (std::string(target.name) == "plain keys") {
        EXPECT_TRUE(SaveStore(dir.str()).SaveInt("level", 5));
        EXPECT_EQ(SaveStore(dir.str()).LoadInt("level"), 5);
      }
    }
  }
}

// Ways a file that exists can fail to be read. A folder in its place fails for everyone,
// root included; a file without read permission fails for everyone but root (the tests
// run as root in CI, so those cases skip there).
struct Unreadable {
  const char* name;
  void (*apply)(const std::string& file);
  const char* reason;  // what the error line must say
};

const Unreadable kFolderInPlace = {"a folder in its place",
                                   [](const std::string& f) {
                                     std::filesystem::remove(f);
                                     std::filesystem::create_directories(f + "/inside");
                                   },
                                   "Is a directory"};
const Unreadable kNoReadPermission = {
    "no read permission", [](const std::string& f) { std::filesystem::permissions(f, std::filesystem::perms::none); },
    "Permission denied"};

// An unreadable file is damage, not absence: the reason is logged, the file set aside, and
// the last good version (the backup) used, so no counter starts again from its default and
// no later write links the unreadable file over the good backup.
void ExpectUnreadableFallsBackToTheBackup(const Unreadable& how, bool pathFilesToo) {
  for (const auto& target : Targets()) {
    bool pathFile = std::string(target.name).rfind("path", 0) == 0;
    if (pathFile && !pathFilesToo) continue;
    SCOPED_TRACE(std::string(target.name) + ", " + how.name);
    TempDir dir;
    std::string file = target.prepare(dir.str());
    how.apply(file);
    LogCapture log;
    EXPECT_EQ(target.read(dir.str()), 1);
    EXPECT_TRUE(log.Contains(how.reason, LogLevel::Error));
    EXPECT_TRUE(log.Contains(file, LogLevel::Error));
    EXPECT_TRUE(log.Contains("last good version", LogLevel::Error));
    auto aside = test::FilesContaining(std::filesystem::path(file).parent_path(),
                                       std::filesystem::path(file).filename().string() + ".damaged-");
    EXPECT_EQ(aside.size(), 1u);
    LogCapture next;
    EXPECT_EQ(target.read(dir.str()), 1);
    EXPECT_EQ(next.Count(LogLevel::Error), 0);
    if (std::string(target.name) == "plain keys") {
      // Enough large saves to fill the journal several times, so keys.json is written
      // again and again over what is now its place.
      {
        SaveStore s(dir.str());
        for (int i = 0; i < 24; ++i) {
          ASSERT_TRUE(s.SaveString("note", std::string(40000, 'a' + i % 26))) << i;
          ASSERT_TRUE(s.SaveInt("level", 100 + i)) << i;
        }
      }
      EXPECT_EQ(SaveStore(dir.str()).LoadInt("level"), 123);
    }
  }
}

TEST(StoreDamage, AFolderInPlaceOfAFileIsDamageAndTheBackupIsUsed) {
  ExpectUnreadableFallsBackToTheBackup(kFolderInPlace, false);
}

TEST(StoreDamage, AFileWithoutReadPermissionIsDamageAndTheBackupIsUsed) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads files whatever their permissions";
  ExpectUnreadableFallsBackToTheBackup(kNoReadPermission, true);
}

TEST(StoreDamage, APathKeyThatNamesAFolderIsAnErrorAndTheFolderStays) {
  // The creation archive's folders sit among its files; a key naming one is a mistake of
  // the caller, not damage, so nothing is moved.
  TempDir dir;
  const std::string folder = dir.str() + "/Mesh/3";
  std::filesystem::create_directories(folder + "/0");
  SaveStore s(dir.str());
  LogCapture log;
  EXPECT_EQ(s.LoadIntList(folder), std::nullopt);
  EXPECT_TRUE(log.Contains(folder, LogLevel::Error));
  EXPECT_TRUE(log.Contains("folder", LogLevel::Error));
  EXPECT_TRUE(std::filesystem::is_directory(folder + "/0"));
  EXPECT_TRUE(test::FilesContaining(dir.str() + "/Mesh", ".damaged-").empty());
}

TEST(StoreDamage, AStoreFolderThatIsAFileIsSetAsideAndMadeAgain) {
  for (const char* folder : {"store", "store/containers", "store/images"}) {
    SCOPED_TRACE(folder);
    TempDir dir;
    const std::string path = dir.str() + "/" + folder;
    test::WriteRaw(path, "not a folder");
    LogCapture log;
    {
      SaveStore s(dir.str());
      EXPECT_TRUE(log.Contains(path, LogLevel::Error));
      EXPECT_TRUE(s.SaveInt("level", 7));
      EXPECT_TRUE(s.SaveInt("galleryData_1?tag=coneID", 8));
      EXPECT_TRUE(s.SaveImage("cover", test::Checker()));
    }
    auto aside = test::FilesContaining(std::filesystem::path(path).parent_path(),
                                       std::filesystem::path(path).filename().string() + ".damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(test::ReadRaw(aside[0]), "not a folder");
    LogCapture next;
    SaveStore s(dir.str());
    EXPECT_EQ(s.LoadInt("level"), 7);
    EXPECT_EQ(s.LoadInt("galleryData_1?tag=coneID"), 8);
    EXPECT_NE(s.LoadImage("cover"), nullptr);
    EXPECT_EQ(next.Count(LogLevel::Error), 0);
  }
}

// Whether a container exists must not depend on whether its file was read yet: a container
// whose file is damaged beyond its backup, or holds no tag, does not exist, before its
// first use as after.
TEST(StoreDamage, AContainerWithoutAGoodFileOrWithoutTagsDoesNotExist) {
  struct Case {
    const char* name;
    std::string file;
  };
  for (const Case& c : {Case{"damaged, no backup", test::Damages()[2].apply("{}")},
                        Case{"no tags", R"({"format":1,"container":"galleryData_3","tags":{}})"}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    { SaveStore(dir.str()).SaveInt("galleryData_4?tag=coneID", 1); }
    test::WriteRaw(dir.str() + "/store/containers/galleryData_3.json", c.file);
    LogCapture log;
    SaveStore s(dir.str());
    EXPECT_FALSE(s.Exists("galleryData_3"));  // before anything read the file
    EXPECT_FALSE(s.Exists("galleryData_3?tag=coneID"));
    EXPECT_FALSE(s.Exists("galleryData_3"));
    EXPECT_TRUE(s.Exists("galleryData_4"));
  }
}

TEST(StoreDamage, MissingFileWithABackupIsRestored) {
  // What a crash between the two renames of a write without hard links leaves behind.
  TempDir dir;
  std::string keys, box;
  {
    SaveStore first(dir.str());
    first.SaveInt("level", 4);
    first.SaveInt("galleryData_3?tag=coneID", 6);
  }
  {
    SaveStore s(dir.str());
    s.SaveInt("level", 5);
    s.SaveInt("galleryData_3?tag=coneID", 7);
    keys = s.storeDir() + "/keys.json";
    box = s.storeDir() + "/containers/galleryData_3.json";
  }
  std::filesystem::remove(keys);
  std::filesystem::remove(box);
  LogCapture log;
  SaveStore s(dir.str());
  EXPECT_EQ(s.LoadInt("level"), 4);
  EXPECT_EQ(s.LoadInt("galleryData_3?tag=coneID"), 6);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(StoreDamage, TemporariesLeftByACrashAreRemovedAndIgnored) {
  TempDir dir;
  {
    SaveStore s(dir.str());
    s.SaveInt("galleryData_0?tag=creamID", 1);
  }
  std::string containers = dir.str() + "/store/containers";
  test::WriteRaw(containers + "/galleryData_1.json.tmp-99-0", "{half");
  test::WriteRaw(dir.str() + "/store/keys.json.tmp-99-1", "");
  SaveStore s(dir.str());
  EXPECT_EQ(s.containerCount(), 1u);
  EXPECT_FALSE(s.Exists("galleryData_1"));
  EXPECT_TRUE(test::FilesContaining(containers, ".tmp-").empty());
  EXPECT_TRUE(test::FilesContaining(dir.str() + "/store", ".tmp-").empty());
}

TEST(StoreDamage, MeshWithAnIndexPastItsVerticesIsRejected) {
  TempDir dir;
  SaveStore s(dir.str());
  Mesh bad = test::QuadStrip();
  bad.SetIndices({0, 1, 2, 60}, MeshTopology::Quads);
  ASSERT_TRUE(s.SaveMesh(dir.str() + "/Mesh/1/0.mesh", bad));
  LogCapture log;
  EXPECT_EQ(s.LoadMesh(dir.str() + "/Mesh/1/0.mesh"), nullptr);
  EXPECT_TRUE(log.Contains("index past the vertices", LogLevel::Error));
}

}  // namespace
}  // namespace ss
