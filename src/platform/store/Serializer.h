#pragma once
// The object serializer: writes a tree of records to bytes and reads it back, with cereal's
// portable binary archive inside a small frame that makes damage detectable before any of
// it is decoded:
//
//   "SSDATA" 0x01 0x00   magic and frame version
//   u64 payload length   little-endian
//   u32 CRC-32 of the payload
//   payload              cereal portable binary of the root record
//
// Records describe themselves with cereal's `serialize(Archive&)` member. Bytes after the
// payload are ignored: the reader stops at the end of the tree. A good checksum does not make
// the counts inside true: the reader (BoundedInputArchive) holds each against the bytes left.
#include <cereal/archives/portable_binary.hpp>
#include <cstdint>
#include <exception>
#include <sstream>
#include <string>
#include <vector>

#include "platform/store/BoundedInputArchive.h"

namespace ss {

class Serializer {
 public:
  // Throws what cereal throws (the caller logs it as the failure of the save).
  template <class T>
  static std::vector<std::uint8_t> ToBytes(const T& root) {
    std::ostringstream out(std::ios::binary);
    {
      cereal::PortableBinaryOutputArchive archive(out);
      archive(root);
    }
    return Frame(out.str());
  }

  // False with `error` set when the bytes are not a whole frame or do not decode; `root`
  // may then be partly filled and should be discarded.
  template <class T>
  static bool FromBytes(const std::vector<std::uint8_t>& bytes, T& root, std::string* error = nullptr) {
    std::string payload;
    if (!Unframe(bytes, payload, error)) return false;
    try {
      BoundedInputArchive archive(reinterpret_cast<const std::uint8_t*>(payload.data()), payload.size());
      archive(root);
      return true;
    } catch (const std::exception& e) {
      if (error) *error = std::string("cannot decode: ") + e.what();
      return false;
    }
  }

  static std::vector<std::uint8_t> Frame(const std::string& payload);
  static bool Unframe(const std::vector<std::uint8_t>& bytes, std::string& payload, std::string* error);
};

}  // namespace ss
