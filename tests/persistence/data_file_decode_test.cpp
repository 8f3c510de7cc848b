// Decoding "data.bin" when its checksum is right but its counts are not: every element count
// and text length is held against the bytes that are left before anything is allocated,
// and flags are bytes of 0 or 1. The files are tiny; the allocation ceiling shows what a
// decoder that believed them would have asked for.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "persistence/DataController.h"
#include "platform/log/Log.h"
#include "platform/store/Serializer.h"
#include "platform/store_test_util.h"
#include "support/AllocationCeiling.h"
#include "support/TempDir.h"

namespace ss {
namespace {

constexpr std::size_t kCeiling = 1 << 20;

// A payload in the archive's layout: little-endian numbers, 64-bit counts.
struct Payload {
  std::string bytes = std::string(1, '\x01');  // the archive's first byte: written little-endian
  template <class T>
  Payload& Put(T v) {
    char raw[sizeof v];
    std::memcpy(raw, &v, sizeof v);
    bytes.append(raw, sizeof v);
    return *this;
  }
  Payload& Count(std::uint64_t n) { return Put(n); }
  Payload& Byte(std::uint8_t b) { return Put(b); }
  Payload& Text(const std::string& s) {
    Count(s.size());
    bytes += s;
    return *this;
  }
  // Level 5 holding one strand with empty colours, up to its particle count.
  Payload& OneStrandClaiming(std::uint64_t particles) {
    return Count(1).Put(std::int32_t{5}).Count(1).Text("").Text("").Count(particles);
  }
};

std::vector<std::uint8_t> Framed(const std::string& payload) { return Serializer::Frame(payload); }

// The file of the report: 178 bytes, a correct checksum, 2^27 particles claimed (1.5 GB).
std::vector<std::uint8_t> ClaimsGigabytes() {
  Payload p;
  p.OneStrandClaiming(std::uint64_t{1} << 27);
  for (int i = 0; i < 9; ++i) p.Put(1.0f).Put(2.0f).Put(3.0f);
  p.bytes.resize(178 - 20, '\0');
  return Framed(p.bytes);
}

struct Damaged {
  const char* name;
  std::vector<std::uint8_t> file;
};

std::vector<Damaged> DamagedFiles() {
  auto framed = [](Payload p) { return Framed(p.bytes); };
  return {
      {"178 bytes claiming 2^27 particles", ClaimsGigabytes()},
      {"2^30 particles", framed(Payload().OneStrandClaiming(std::uint64_t{1} << 30))},
      {"2^62 particles", framed(Payload().OneStrandClaiming(std::uint64_t{1} << 62))},
      {"2^30 strands", framed(Payload().Count(1).Put(std::int32_t{5}).Count(std::uint64_t{1} << 30))},
      {"colour text of 2^40 bytes",
       framed(Payload().Count(1).Put(std::int32_t{5}).Count(1).Count(std::uint64_t{1} << 40))},
      {"2^62 levels", framed(Payload().Count(std::uint64_t{1} << 62).Put(std::int32_t{5}))},
      {"recording flag of 2", framed(Payload().Count(0).Byte(2))},
      {"recording flag of 255", framed(Payload().Count(0).Byte(255))},
      {"recording flag missing", framed(Payload().Count(0))},
      {"byte-order byte of 2", Framed(std::string("\x02", 1) + Payload().Count(0).Byte(1).bytes.substr(1))},
  };
}

TEST(DataFileDecode, CountsBeyondTheBytesLeftAndBadFlagsAreDamage) {
  ASSERT_EQ(ClaimsGigabytes().size(), 178u);
  for (const auto& c : DamagedFiles()) {
    SCOPED_TRACE(c.name);
    Data::SaveDatas tree;
    std::string error;
    test::AllocationCeiling ceiling(kCeiling);
    EXPECT_FALSE(Serializer::FromBytes(c.file, tree, &error));
    EXPECT_LE(ceiling.largestRequest(), ceiling.limit());
    EXPECT_EQ(error.rfind("cannot decode: ", 0), 0u) << error;
  }
}

TEST(DataFileDecode, EveryTreeTheGameWritesReadsBack) {
  Data::SaveDatas tree;
  auto& game = tree.gameData;
  game.DicMeshDatas[-3] = {};
  game.DicMeshDatas[1] = {{"FF0000FF", "0000FF80", {{1, 2, 3}, {-4, 5.5f, 6}}}, {"", "", {}}};
  for (bool recording : {false, true}) {
    SCOPED_TRACE(recording ? "recording" : "not recording");
    if (recording) game.curMeshData = std::vector<Data::GameData::MeshData>{{"00FF00FF", "FFFFFFFF", {{7, 8, 9}}}};
    Data::SaveDatas back;
    std::string error;
    ASSERT_TRUE(Serializer::FromBytes(Serializer::ToBytes(tree), back, &error)) << error;
    ASSERT_EQ(back.gameData.DicMeshDatas.size(), 2u);
    const auto& strands = back.gameData.DicMeshDatas[1];
    ASSERT_EQ(strands.size(), 2u);
    EXPECT_EQ(strands[0].RenderColor2, "0000FF80");
    ASSERT_EQ(strands[0].Particles.size(), 2u);
    EXPECT_EQ(strands[0].Particles[1].y, 5.5f);
    EXPECT_TRUE(strands[1].Particles.empty());
    EXPECT_TRUE(back.gameData.DicMeshDatas[-3].empty());
    ASSERT_EQ(back.gameData.curMeshData.has_value(), recording);
    if (recording) {
      EXPECT_EQ((*back.gameData.curMeshData)[0].Particles[0].z, 9);
    }
  }
}

TEST(DataFileDecode, ALevelStartsFromAFreshTreeWhenTheFileClaimsGigabytes) {
  test::TempDir dir;
  LogCapture log;
  BinaryFile::DataFilePath = dir.str() + "/";
  const auto file = ClaimsGigabytes();
  test::WriteRaw(dir.str() + "/data.bin", std::string(file.begin(), file.end()));
  {
    test::AllocationCeiling ceiling(kCeiling);
    DataController controller;
    EXPECT_TRUE(controller.saveDatas->gameData.DicMeshDatas.empty());
    EXPECT_LE(ceiling.largestRequest(), ceiling.limit());
  }
  EXPECT_TRUE(log.Contains("data file: ", LogLevel::Error));
  EXPECT_EQ(test::FilesContaining(dir.str(), "data.bin.damaged-").size(), 1u);
  BinaryFile::DataFilePath.clear();
}

}  // namespace
}  // namespace ss
