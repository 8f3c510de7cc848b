// data.bin, the record tree of the level recordings (persistence/SaveDatas.h), read the way
// a level start reads it: the bytes are the file in the data directory, loaded through
// BinaryFile. Bytes without the file's magic are also taken as a payload and put inside a
// good frame, so the fuzzer works on the tree decoder without having to find checksums.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "persistence/BinaryFile.h"
#include "platform/files/Files.h"
#include "platform/store/DurableFile.h"
#include "platform/store/Serializer.h"

namespace {

using ss::Serializer;
using ss::Data::SaveDatas;

// A tree that decoded writes back to bytes that decode to the same tree.
void CheckRoundTrip(const SaveDatas& tree) {
  auto bytes = Serializer::ToBytes(tree);
  SaveDatas back;
  std::string error;
  ss::fuzz::Check(Serializer::FromBytes(bytes, back, &error), "a decoded tree does not read back: " + error);
  ss::fuzz::Check(Serializer::ToBytes(back) == bytes, "a decoded tree reads back different");
}

void LoadFromDisk(const std::vector<std::uint8_t>& bytes) {
  std::string payload;
  if (Serializer::Unframe(bytes, payload, nullptr)) ss::fuzz::Reach("payload");
  std::string dir = ss::fuzz::FreshDir("data");
  std::string path = ss::Files::Join(dir, ss::BinaryFile::DataFileName);
  ss::fuzz::Check(ss::DurableFile::Write(path, bytes.data(), bytes.size(), false), "cannot write " + path);
  ss::BinaryFile::DataFilePath = dir + "/";
  {
    ss::BinaryFile file;
    file.LoadData();
    CheckRoundTrip(file.SaveDatas());
  }
  // Whatever was there, the level starts from a file that reads: the good one, or the
  // fresh tree written in place of a damaged one.
  auto after = ss::DurableFile::ReadAll(path);
  ss::fuzz::Check(after.has_value(), "no data file after a load");
  SaveDatas tree;
  std::string error;
  ss::fuzz::Check(Serializer::FromBytes(*after, tree, &error), "the data file after a load does not read: " + error);
}

void DecodePayload(const std::uint8_t* data, std::size_t size) {
  auto framed = Serializer::Frame(std::string(reinterpret_cast<const char*>(data), size));
  SaveDatas tree;
  if (Serializer::FromBytes(framed, tree, nullptr)) {
    ss::fuzz::Reach("tree");
    CheckRoundTrip(tree);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ss::fuzz::Setup();
  LoadFromDisk(std::vector<std::uint8_t>(data, data + size));
  if (size < 6 || std::memcmp(data, "SSDATA", 6) != 0) DecodePayload(data, size);
  return 0;
}
