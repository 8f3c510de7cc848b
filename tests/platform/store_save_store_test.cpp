// The save store's contract as the game relies on it: typed round trips under every kind
// of key, tagged containers, path keys, and the errors for missing keys and wrong types.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "platform/log/Log.h"
#include "platform/store/SaveStore.h"
#include "platform/store_test_util.h"
#include "support/TempDir.h"

namespace ss {
namespace {

using test::TempDir;

// One value type: how to save a sample, and whether a loaded value equals it.
struct TypeCase {
  // More than a label for traces: the wrong-type test searches it for "intlist" to recognise cases
  // that share one stored type, so another integer list case needs that word in its name.
  const char* name;
  std::function<bool(SaveStore&, const std::string&)> save;
  // False covers both a failed load and a different value. LoadInt, for one, returns an optional,
  // and an empty one compares unequal to any number.
  std::function<bool(SaveStore&, const std::string&)> loadsBack;
};

// The samples lean towards edges: the smallest int32, spelled -2147483647 - 1 because 2147483648
// does not fit an int; text with quotes, a newline, a backslash and non-ASCII characters; 29
// February of a leap year; and an empty list, which must come back as a list and not as a missing
// key.
std::vector<TypeCase> TypeCases() {
  return {
      {"int32", [](SaveStore& s, const std::string& k) { return s.SaveInt(k, -2147483647 - 1); },
       [](SaveStore& s, const std::string& k) { return s.LoadInt(k) == -2147483647 - 1; }},
      {"double", [](SaveStore& s, const std::string& k) { return s.SaveDouble(k, 1234567.125e10); },
       [](SaveStore& s, const std::string& k) { return s.LoadDouble(k) == 1234567.125e10; }},
      {"bool", [](SaveStore& s, const std::string& k) { return s.SaveBool(k, false); },
       [](SaveStore& s, const std::string& k) { return s.LoadBool(k) == false; }},
      {"text", [](SaveStore& s, const std::string& k) { return s.SaveString(k, "关卡 \"7\"\n\\ok"); },
       [](SaveStore& s, const std::string& k) { return s.LoadString(k) == "关卡 \"7\"\n\\ok"; }},
      {"datetime",
       [](SaveStore& s, const std::string& k) { return s.SaveDateTime(k, DateTime::FromCivil(2024, 2, 29, 23, 59, 58, 7)); },
       [](SaveStore& s, const std::string& k) {
         return s.LoadDateTime(k) == DateTime::FromCivil(2024, 2, 29, 23, 59, 58, 7);
       }},
      {"intlist", [](SaveStore& s, const std::string& k) { return s.SaveIntList(k, {0, 18, -3, 2147483647}); },
       [](SaveStore& s, const std::string& k) {
         return s.LoadIntList(k) == std::vector<std::int32_t>{0, 18, -3, 2147483647};
       }},
      {"empty intlist", [](SaveStore& s, const std::string& k) { return s.SaveIntList(k, {}); },
       [](SaveStore& s, const std::string& k) { return s.LoadIntList(k) == std::vector<std::int32_t>{}; }},
      {"color", [](SaveStore& s, const std::string& k) { return s.SaveColor(k, Color(0.1f, 0.2f, 0.3f, 0.4f)); },
       [](SaveStore& s, const std::string& k) {
         auto c = s.LoadColor(k);
         // Exact floats, not just the same hex text.
         return c && c->r == 0.1f && c->g == 0.2f && c->b == 0.3f && c->a == 0.4f;
       }},
      {"mesh", [](SaveStore& s, const std::string& k) { return s.SaveMesh(k, test::QuadStrip()); },
       [](SaveStore& s, const std::string& k) {
         auto m = s.LoadMesh(k);
         Mesh want = test::QuadStrip();
         // The null and vertex count checks come first because the loop below reads the loaded
         // mesh by indexes taken from the expected one.
         if (!m || m->vertexCount() != want.vertexCount() || m->GetTopology(0) != MeshTopology::Quads) return false;
         for (int i = 0; i < want.vertexCount(); ++i) {
           if (m->vertices()[i].x != want.vertices()[i].x || m->vertices()[i].y != want.vertices()[i].y ||
               m->normals()[i].z != want.normals()[i].z || m->uv()[i].y != want.uv()[i].y)
             return false;
         }
         return m->GetIndices(0) == want.GetIndices(0);
       }},
      {"image", [](SaveStore& s, const std::string& k) { return s.SaveImage(k, test::Checker()); },
       [](SaveStore& s, const std::string& k) {
         auto t = s.LoadImage(k);
         Texture2D want = test::Checker();
         // The size is compared as well as the pixels, since the same run of pixels could be 2 by
         // 8 or 4 by 4.
         return t && t->width() == want.width() && t->height() == want.height() && t->pixels() == want.pixels();
       }},
  };
}

// Plain is a bare name, Tagged a container with a "?tag=" part, and Path a file path below the
// data directory. Traces print the numeric value, so form 1 means Tagged.
enum class Form { Plain, Tagged, Path };

// Only the Path form uses dataDir. It must be the directory the store was opened with, as a path
// outside it is rejected.
std::string KeyFor(Form form, const std::string& dataDir) {
  switch (form) {
    case Form::Plain: return "value";
    case Form::Tagged: return "galleryData_4?tag=value";
    case Form::Path: return dataDir + "/Mesh/12/value";
  }
  // Each enumerator returns above; this gives the function a result for a value outside the enum,
  // and without a default label compilers can still warn about an unhandled form.
  return {};
}

// Three forms times ten type cases gives thirty rounds, each in a fresh directory, so no value
// left by one round can satisfy another.
TEST(SaveStore, EveryTypeRoundTripsUnderEveryKindOfKeyAcrossReopen) {
  for (Form form : {Form::Plain, Form::Tagged, Form::Path}) {
    for (const auto& type : TypeCases()) {
      SCOPED_TRACE(std::string(type.name) + " form " + std::to_string(static_cast<int>(form)));
      TempDir dir;
      const std::string key = KeyFor(form, dir.str());
      LogCapture log;
      {
        // The inner block closes this store before the directory is opened again, so the second
        // round of loads cannot be served from this object's memory.
        SaveStore store(dir.str());
        ASSERT_TRUE(type.save(store, key));
        EXPECT_TRUE(store.Exists(key));
        EXPECT_TRUE(type.loadsBack(store, key));  // from memory
      }
      SaveStore reopened(dir.str());
      EXPECT_TRUE(reopened.Exists(key));
      EXPECT_TRUE(type.loadsBack(reopened, key));  // from disk
      // The capture began before the first store was opened, so this covers saving, closing,
      // reopening and both rounds of loads.
      EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
  }
}

// One store and one key per form serve all the cases, so each save also replaces a value of the
// previous case's type. Every stored value is then read through the loaders of the other types,
// which gives nine wrong loads for int32 and eight for either list case.
TEST(SaveStore, LoadingAsAnotherTypeIsAnErrorNamingTheKeyAndKeepsTheValue) {
  TempDir dir;
  SaveStore store(dir.str());
  auto cases = TypeCases();
  for (Form form : {Form::Plain, Form::Tagged, Form::Path}) {
    const std::string key = KeyFor(form, dir.str());
    for (std::size_t saved = 0; saved < cases.size(); ++saved) {
      ASSERT_TRUE(cases[saved].save(store, key));
      for (std::size_t loaded = 0; loaded < cases.size(); ++loaded) {
        if (std::string(cases[loaded].name).find("intlist") != std::string::npos &&
            std::string(cases[saved].name).find("intlist") != std::string::npos)
          continue;  // the two list cases are one type
        if (loaded == saved) continue;
        SCOPED_TRACE(std::string("saved ") + cases[saved].name + ", loaded as " + cases[loaded].name);
        // A new capture for each pair ties the message to this load; a shared one would still hold
        // the key from an earlier pair.
        LogCapture log;
        EXPECT_FALSE(cases[loaded].loadsBack(store, key));
        EXPECT_TRUE(log.Contains("\"" + key + "\"", LogLevel::Error));
      }
      // Runs after all the wrong loads, so it fails if one of them dropped or converted the stored
      // value.
      EXPECT_TRUE(cases[saved].loadsBack(store, key));
    }
  }
}

TEST(SaveStore, MissingKeysAreErrorsNamingTheKey) {
  TempDir dir;
  SaveStore store(dir.str());
  // Gives galleryData_0 one tag, so the keys below miss in four ways: no such plain key, a
  // container without that tag, no such container, and no file at the path.
  store.SaveInt("galleryData_0?tag=creamID", 1);
  for (std::string key : {std::string("level"), std::string("galleryData_0?tag=coneID"),
                          std::string("galleryData_9?tag=creamID"), dir.str() + "/Mesh/3/0.mesh"}) {
    SCOPED_TRACE(key);
    LogCapture log;
    // Has to stay ahead of the loads: they log errors, and the count of zero on the next line
    // would no longer hold.
    EXPECT_FALSE(store.Exists(key));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);  // testing is not an error
    EXPECT_FALSE(store.LoadInt(key).has_value());
    EXPECT_EQ(store.LoadMesh(key), nullptr);
    EXPECT_EQ(store.LoadImage(key), nullptr);
    EXPECT_TRUE(log.Contains("\"" + key + "\"", LogLevel::Error));
  }
}

TEST(SaveStore, ContainerExistsWhileItHoldsATagAndDeletesAsAWhole) {
  TempDir dir;
  // Held in an optional so that the test can close the store partway through and open the
  // directory again.
  std::optional<SaveStore> open(std::in_place, dir.str());
  // This reference dangles once open.reset() has run; from there on the test must use reopened.
  SaveStore& store = *open;
  EXPECT_FALSE(store.Exists("galleryData_0"));
  store.SaveInt("galleryData_0?tag=creamID", 3);
  store.SaveInt("galleryData_0?tag=decorationID", 5);
  store.SaveBool("galleryData_1?tag=procedural", true);
  EXPECT_TRUE(store.Exists("galleryData_0"));
  EXPECT_TRUE(store.Exists("galleryData_0?tag=creamID"));
  EXPECT_FALSE(store.Exists("galleryData_0?tag=coneID"));
  EXPECT_FALSE(store.Exists("galleryData_0?tag=procedural"));  // tags do not leak between containers

  // Deleting one tag keeps the others.
  EXPECT_TRUE(store.Delete("galleryData_0?tag=creamID"));
  EXPECT_FALSE(store.Exists("galleryData_0?tag=creamID"));
  EXPECT_EQ(store.LoadInt("galleryData_0?tag=decorationID"), 5);

  // The container name deletes every tag, on disk too.
  store.SaveInt("galleryData_0?tag=coneID", 2);
  // Two tags are left at this point, decorationID and coneID, and both must go with the name.
  EXPECT_TRUE(store.Delete("galleryData_0"));
  EXPECT_FALSE(store.Exists("galleryData_0"));
  EXPECT_FALSE(store.Exists("galleryData_0?tag=coneID"));
  // With nothing left under the name, a repeated delete reports false instead of succeeding again.
  EXPECT_FALSE(store.Delete("galleryData_0"));
  open.reset();
  SaveStore reopened(dir.str());
  EXPECT_FALSE(reopened.Exists("galleryData_0"));
  EXPECT_FALSE(reopened.Exists("galleryData_0?tag=decorationID"));
  // The neighbouring container must survive the whole-container delete and the reopen.
  EXPECT_TRUE(reopened.Exists("galleryData_1?tag=procedural"));

  // The last tag going takes the container with it.
  EXPECT_TRUE(reopened.Delete("galleryData_1?tag=procedural"));
  EXPECT_FALSE(reopened.Exists("galleryData_1"));
}

TEST(SaveStore, SavingReplacesAndDeleteRemovesPlainKeysAndImages) {
  TempDir dir;
  std::optional<SaveStore> open(std::in_place, dir.str());
  LogCapture log;
  open->SaveInt("level", 1);
  open->SaveInt("level", 2);
  EXPECT_EQ(open->LoadInt("level"), 2);
  // One value per key: an image replaces the int under the same name and back again.
  open->SaveImage("level", test::Checker());
  EXPECT_NE(open->LoadImage("level"), nullptr);
  // The int saved earlier must not show through from behind the image: its load comes back empty.
  EXPECT_FALSE(open->LoadInt("level").has_value());
  open->SaveInt("level", 3);
  EXPECT_EQ(open->LoadImage("level"), nullptr);
  open.reset();
  open.emplace(dir.str());
  // Had the image outlived its replacement on disk, the reopened store could find two values for
  // one key; the int saved last has to win.
  EXPECT_EQ(open->LoadInt("level"), 3);

  open->SaveImage("galleryImg_0.png", test::Checker());
  EXPECT_TRUE(open->Delete("galleryImg_0.png"));
  EXPECT_TRUE(open->Delete("level"));
  // The first delete removed the key, so this one has nothing to remove and returns false.
  EXPECT_FALSE(open->Delete("level"));
  open.reset();
  SaveStore reopened(dir.str());
  EXPECT_FALSE(reopened.Exists("level"));
  EXPECT_FALSE(reopened.Exists("galleryImg_0.png"));
}

TEST(SaveStore, PathKeysAreFilesAtThatPathAndPngsAreRealPngs) {
  TempDir dir;
  SaveStore store(dir.str());
  // The test never creates this folder, so the first save succeeds only if the store makes the
  // missing parents itself.
  const std::string folder = dir.str() + "/Mesh/7";
  ASSERT_TRUE(store.SaveMesh(folder + "/0.mesh", test::QuadStrip()));
  ASSERT_TRUE(store.SaveColor(folder + "/Color_1_0", Color(1, 0, 0, 1)));
  ASSERT_TRUE(store.SaveImage(folder + "/Img.png", test::Checker()));
  ASSERT_TRUE(store.SaveBool(folder + "/HasDecorate", false));
  EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/0.mesh"));
  EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/HasDecorate"));
  // Any PNG reader can open the picture.
  auto png = Texture2D::LoadPNG(folder + "/Img.png");
  ASSERT_TRUE(png);
  EXPECT_EQ(png->pixels(), test::Checker().pixels());
  // Plain-key pictures are PNG files as well.
  ASSERT_TRUE(store.SaveImage("galleryImg_3.png", test::Checker()));
  auto pngs = test::FilesContaining(store.storeDir() + "/images", "galleryImg_3");
  // Exactly one match is required before pngs[0] is read; an empty list would make that access
  // invalid.
  ASSERT_EQ(pngs.size(), 1u);
  EXPECT_TRUE(Texture2D::LoadPNG(pngs[0]).has_value());

  // The file tests and deletes like any key; the folder stays (it is the archive's to remove).
  EXPECT_TRUE(store.Delete(folder + "/HasDecorate"));
  EXPECT_FALSE(store.Exists(folder + "/HasDecorate"));
  // The backup has to go with the file, so that no older copy of the value stays beside it.
  EXPECT_FALSE(std::filesystem::exists(folder + "/HasDecorate.bak"));
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST(SaveStore, PathKeysEscapingTheDataDirectoryAreRejected) {
  TempDir outer;
  // The data directory sits one level down, so data + "/../outside" resolves to a path still
  // within the temporary folder, where the test can look for a stray file.
  const std::string data = outer.str() + "/data";
  SaveStore store(data);
  // The list covers paths that climb out through "..", an unrelated absolute path, the data
  // directory itself with and without a slash, and the store's own files, which lie inside the
  // directory but are still refused.
  const std::vector<std::string> rejected = {
      data + "/../outside",          data + "/Mesh/../../outside", "/etc/softserve-test", data + "/",
      data + "/store/keys.json",     data + "/store/containers/x.json", data,
  };
  for (const auto& key : rejected) {
    SCOPED_TRACE(key);
    LogCapture log;
    EXPECT_FALSE(store.SaveInt(key, 1));
    EXPECT_FALSE(store.Exists(key));
    EXPECT_FALSE(store.LoadInt(key).has_value());
    EXPECT_FALSE(store.Delete(key));
    EXPECT_TRUE(log.Contains("rejected", LogLevel::Error));
  }
  EXPECT_FALSE(std::filesystem::exists(outer.str() + "/outside"));
  // ".." that stays inside is only a spelling.
  EXPECT_TRUE(store.SaveInt(data + "/Mesh/9/../8/x", 8));
  // Mesh/9/../8/x reduces to Mesh/8/x, so a value saved under the longer spelling must load under
  // the shorter one.
  EXPECT_EQ(store.LoadInt(data + "/Mesh/8/x"), 8);
}

TEST(SaveStore, MalformedKeysAreErrors) {
  TempDir dir;
  SaveStore store(dir.str());
  // The keys are empty, lack a container name, lack a tag name, or have a container name of 300
  // characters.
  for (std::string key : {std::string(""), std::string("?tag=x"), std::string("box?tag="),
                          std::string(300, 'n') + "?tag=t"}) {
    LogCapture log;
    EXPECT_FALSE(store.SaveInt(key, 1));
    // Exactly one error for each refused save: silence fails the test, and so does reporting the
    // same problem twice.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
  }
}

TEST(SaveStore, ContainerNamesWithAnyCharactersStayApart) {
  TempDir dir;
  {
    SaveStore store(dir.str());
    // Names that a naive file name would merge or turn into a path.
    store.SaveInt("a.b?tag=t", 1);
    // Percent-encoding the dot of "a.b" gives "a%2Eb", so a scheme that left "%" itself alone
    // would put both containers in one file.
    store.SaveInt("a%2Eb?tag=t", 2);
    // Used as it stands below the containers folder, this name would land at store/x.json, the
    // path checked at the end.
    store.SaveInt("../x?tag=t", 3);
    // Looks like the backup that a container named "c" would have, since backups add ".bak" to the
    // .json file.
    store.SaveInt("c.json.bak?tag=t", 4);
  }
  SaveStore store(dir.str());
  // Counted after a reopen, so four means that four separate containers were read back from disk
  // and none was merged or skipped.
  EXPECT_EQ(store.containerCount(), 4u);
  EXPECT_EQ(store.LoadInt("a.b?tag=t"), 1);
  EXPECT_EQ(store.LoadInt("a%2Eb?tag=t"), 2);
  EXPECT_EQ(store.LoadInt("../x?tag=t"), 3);
  EXPECT_EQ(store.LoadInt("c.json.bak?tag=t"), 4);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "store" / "x.json"));
}

TEST(SaveStore, NonFiniteNumbersAndNonUtf8TextAreRefusedWithoutChangingTheStore) {
  TempDir dir;
  std::optional<SaveStore> open(std::in_place, dir.str());
  SaveStore& store = *open;
  store.SaveDouble("money", 5);
  store.SaveString("cohort", "cohort_1");
  LogCapture log;
  // JSON has no way to write infinity, so the save is refused and the 5 stored above must remain.
  EXPECT_FALSE(store.SaveDouble("money", std::numeric_limits<double>::infinity()));
  // The bytes 0xff and 0xfe never occur in UTF-8. The 0xc3 on the next line opens a two-byte
  // sequence whose second byte is absent.
  EXPECT_FALSE(store.SaveString("cohort", std::string("\xff\xfe", 2)));
  EXPECT_FALSE(store.SaveString("galleryData_0?tag=t", std::string("\xc3", 1)));
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
  EXPECT_EQ(store.LoadDouble("money"), 5);
  EXPECT_EQ(store.LoadString("cohort"), "cohort_1");
  // The refused tag was the container's first, so the failed save must not leave an empty
  // container behind.
  EXPECT_FALSE(store.Exists("galleryData_0"));
  open.reset();
  SaveStore reopened(dir.str());
  EXPECT_EQ(reopened.LoadString("cohort"), "cohort_1");
}

TEST(SaveStore, PlainAndTaggedFilesAreReadableJson) {
  TempDir dir;
  std::string storeDir;
  {
    SaveStore store(dir.str());
    store.SaveInt("level", 12);
    store.SaveInt("galleryData_2?tag=coneID", 4);
    // Copied out because the store is gone by the time the files are read.
    storeDir = store.storeDir();
  }  // closing folds the journal into the files
  std::string keys = test::ReadRaw(storeDir + "/keys.json");
  EXPECT_NE(keys.find("\"level\""), std::string::npos);
  EXPECT_NE(keys.find("\"int32\""), std::string::npos);
  // Parsing throws if the file is not valid JSON, which fails the test just as a wrong value
  // would.
  auto parsed = nlohmann::json::parse(test::ReadRaw(storeDir + "/containers/galleryData_2.json"));
  EXPECT_EQ(parsed["container"], "galleryData_2");
  EXPECT_EQ(parsed["tags"]["coneID"]["value"], 4);
}

TEST(SaveStore, EveryFileWriteKeepsThePreviousVersionAsBackup) {
  TempDir dir;
  // Two sessions are the fewest that show a backup: the first writes 1, and the second writes 2
  // and leaves the file holding 1 as .bak.
  for (int value : {1, 2}) {
    // Each session ends by bringing the files up to date from the journal.
    SaveStore store(dir.str());
    store.SaveInt("level", value);
    store.SaveInt("galleryData_0?tag=creamID", value);
  }
  const std::string storeDir = dir.str() + "/store";
  EXPECT_EQ(nlohmann::json::parse(test::ReadRaw(storeDir + "/keys.json"))["keys"]["level"]["value"], 2);
  auto keysBak = nlohmann::json::parse(test::ReadRaw(storeDir + "/keys.json.bak"));
  EXPECT_EQ(keysBak["keys"]["level"]["value"], 1);
  auto boxBak = nlohmann::json::parse(test::ReadRaw(storeDir + "/containers/galleryData_0.json.bak"));
  EXPECT_EQ(boxBak["tags"]["creamID"]["value"], 1);
  // No temporaries are left behind.
  EXPECT_TRUE(test::FilesContaining(storeDir, ".tmp-").empty());
  EXPECT_TRUE(test::FilesContaining(storeDir + "/containers", ".tmp-").empty());
}

}  // namespace
}  // namespace ss
