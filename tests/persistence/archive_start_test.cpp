// What a start does with archive folders the game did not write, and with mesh files whose
// counts claim more than they hold: inputs the archive fuzzer found (fuzz/archive_fuzz.cpp).
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "persistence/ArchiveFixture.h"
#include "platform/log/Log.h"
#include "platform/store/DurableFile.h"

namespace ss::test {
namespace {

using ArchiveStart = ArchiveFixture;

struct StrayWork {
  const char* name;  // a folder under Mesh/ with the swap mark, not after a level number
  bool withFile;
};

class StrayWorkFolder : public ArchiveFixture, public ::testing::WithParamInterface<StrayWork> {};

// The mark alone (no level before it) once made Repair settle "Mesh/" itself as a level:
// the whole archive was renamed or deleted.
TEST_P(StrayWorkFolder, IsLeftAloneAndEveryCreationStays) {
  Finish(4, 2);
  Finish(12, 1);
  const auto four = FolderFiles(Folder(4)), twelve = FolderFiles(Folder(12));
  const std::string stray = dir.str() + "/Mesh/" + GetParam().name;
  ASSERT_TRUE(Files::CreateDirectory(stray));
  if (GetParam().withFile) {
    ASSERT_TRUE(Files::WriteAtomic(stray + "/0.mesh", std::string("not the game's")));
  }
  const auto strayFiles = FolderFiles(stray);

  archive->LoadAllSaveData();
  EXPECT_EQ(FolderFiles(Folder(4)), four);
  EXPECT_EQ(FolderFiles(Folder(12)), twelve);
  EXPECT_TRUE(Files::DirectoryExists(stray));
  EXPECT_EQ(FolderFiles(stray), strayFiles);
  EXPECT_EQ(archive->album().listAllPhotos().size(), 2u);
  EXPECT_EQ(Files::ListDirectories(dir.str() + "/Mesh").size(), 3u) << "no folder made or lost";
}

INSTANTIATE_TEST_SUITE_P(Names, StrayWorkFolder,
                         ::testing::Values(StrayWork{".swap-new", false}, StrayWork{".swap-ready", true},
                                           StrayWork{".swap-ready", false}, StrayWork{".swap-old", true},
                                           StrayWork{"abc.swap-ready", true}, StrayWork{"04.swap-old", true},
                                           StrayWork{"-1.swap-ready", true}),
                         [](const auto& info) {
                           std::string n = std::string(info.param.name) + (info.param.withFile ? "_full" : "_empty");
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

// A mesh file that checks out but whose counts ask for gigabytes: refused before anything
// is allocated, with an error naming the file and the counts, and the rebuild stops there.
struct Claim {
  const char* name;
  std::size_t offset;  // of the u32 count in the file
  std::uint32_t value;
  const char* field;  // as the error words it
};

class MeshClaim : public ArchiveFixture, public ::testing::WithParamInterface<Claim> {};

TEST_P(MeshClaim, IsRefusedNamingTheFileAndTheCount) {
  Finish(5, 3);
  const std::string path = Folder(5) + "/1.mesh";
  std::vector<std::uint8_t> bytes = *Files::ReadBytes(path);
  std::memcpy(bytes.data() + GetParam().offset, &GetParam().value, 4);
  const std::uint32_t crc = DurableFile::Crc32(bytes.data(), bytes.size() - 4);
  std::memcpy(bytes.data() + bytes.size() - 4, &crc, 4);
  ASSERT_TRUE(Files::WriteAtomic(path, bytes.data(), bytes.size()));
  FinishStrands(0);
  const int before = dispenser->transform().childCount();

  LogCapture log;
  dispenser->LoadAllSkinData(5);
  EXPECT_EQ(dispenser->transform().childCount(), before + 1) << "strand 0 only";
  bool named = false;
  for (const LogRecord& r : log.records())
    named |= r.level == LogLevel::Error && r.text.find(path) != std::string::npos &&
             r.text.find(GetParam().field) != std::string::npos;
  EXPECT_TRUE(named) << "no error names " << path << " and the " << GetParam().field;
}

INSTANTIATE_TEST_SUITE_P(Counts, MeshClaim,
                         ::testing::Values(Claim{"Vertices", 8, 0xFFFFFFFFu, "vertex count 4294967295"},
                                           Claim{"Normals", 12, 0x40000000u, "normal count 1073741824"},
                                           Claim{"Uvs", 16, 0x7FFFFFFFu, "uv count 2147483647"},
                                           Claim{"SubMeshes", 20, 0xFFFFFFF0u, "sub-mesh count 4294967280"},
                                           Claim{"Indices", 28, 0xFFFFFFFCu, "index count 4294967292"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ss::test
