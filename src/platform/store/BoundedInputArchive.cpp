/*
 * Decodes values from a byte buffer through Read(), which checks the bytes left, copies, advances
 * and reverses byte order where needed. The constructor consumes the leading byte-order flag
 * first, because later reads depend on it.
 */
#include "platform/store/BoundedInputArchive.h"

#include <bit>
#include <cstring>

namespace ss {

BoundedInputArchive::BoundedInputArchive(const std::uint8_t* data, std::size_t size)
    : cereal::InputArchive<BoundedInputArchive, cereal::AllowEmptyClassElision>(this), data_(data), size_(size) {
  std::uint8_t littleEndian;
  Read(&littleEndian, 1, 1);
  if (littleEndian > 1) Fail("byte order of " + std::to_string(littleEndian) + " (0 or 1)");
  // A flag of 1 on a little-endian machine gives true != true, so nothing is swapped.
  swap_ = (littleEndian == 1) != (std::endian::native == std::endian::little);
}

void BoundedInputArchive::Read(void* out, std::size_t size, std::size_t elementSize) {
  // Set before the bounds check, so a read that fails reports its own offset.
  last_ = at_;
  if (size > left()) Fail(std::to_string(size) + " bytes to read where " + std::to_string(left()) + " are left");
  if (size == 0) return;
  std::memcpy(out, data_ + at_, size);
  at_ += size;
  if (swap_ && elementSize > 1) {
    auto* bytes = static_cast<std::uint8_t*>(out);
    for (std::size_t i = 0; i + elementSize <= size; i += elementSize) std::reverse(bytes + i, bytes + i + elementSize);
  }
}

void BoundedInputArchive::RequireElements(std::uint64_t count, std::size_t bytesEach) const {
  // Dividing avoids the overflow that count * bytesEach could hit; 10 bytes left at 4 each allow
  // 2.
  if (bytesEach != 0 && count > left() / bytesEach)
    Fail(std::to_string(count) + " elements claimed where " + std::to_string(left()) + " bytes are left");
}

void BoundedInputArchive::Fail(const std::string& why) const {
  throw cereal::Exception("byte " + std::to_string(last_) + ": " + why);
}

void CEREAL_LOAD_FUNCTION_NAME(BoundedInputArchive& ar, bool& flag) {
  std::uint8_t byte;
  ar.Read(&byte, 1, 1);
  if (byte > 1) ar.Fail("flag of " + std::to_string(byte) + " (a flag is 0 or 1)");
  flag = byte == 1;
}

}  // namespace ss
