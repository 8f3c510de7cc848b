#pragma once
// The reading side of cereal's portable binary archive, over bytes in memory and bounded by
// them. Cereal's own reader believes the counts it reads: a vector is resized to the count
// before its elements are read, so a file of a few hundred bytes with a correct checksum can
// ask for gigabytes. Here every count is held against the bytes that are left before
// anything is allocated (every element of every container takes at least one byte), arrays
// of numbers and texts must fit whole, other elements are read one at a time so memory
// follows what the bytes really hold, and flags are bytes of 0 or 1. It reads exactly what
// cereal::PortableBinaryOutputArchive writes.
#include <algorithm>
#include <cereal/archives/portable_binary.hpp>
#include <cereal/cereal.hpp>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace ss {

class BoundedInputArchive : public cereal::InputArchive<BoundedInputArchive, cereal::AllowEmptyClassElision> {
 public:
  // Reads the byte-order byte the writer puts first. Throws cereal::Exception, as every
  // read below does, with the byte offset and what is wrong.
  BoundedInputArchive(const std::uint8_t* data, std::size_t size);

  std::size_t left() const { return size_ - at_; }
  // Copies `size` bytes out, each `elementSize` group in the machine's byte order.
  void Read(void* out, std::size_t size, std::size_t elementSize);
  // Fails unless `count` elements of `bytesEach` bytes fit in what is left.
  void RequireElements(std::uint64_t count, std::size_t bytesEach) const;
  // Throws, naming the offset of the value read last (or of the read that failed).
  [[noreturn]] void Fail(const std::string& why) const;

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
  std::size_t last_ = 0;
  bool swap_ = false;  // written big-endian
};

// Found by argument-dependent lookup from inside cereal; more specialised than cereal's own
// container loads, so these are the ones chosen for this archive.

template <class T>
std::enable_if_t<std::is_arithmetic_v<T>> CEREAL_LOAD_FUNCTION_NAME(BoundedInputArchive& ar, T& value) {
  ar.Read(&value, sizeof value, sizeof value);
}

// A bool holding any other byte than 0 or 1 is undefined behaviour, and damage.
void CEREAL_LOAD_FUNCTION_NAME(BoundedInputArchive& ar, bool& flag);

template <class T>
void CEREAL_LOAD_FUNCTION_NAME(BoundedInputArchive& ar, cereal::NameValuePair<T>& pair) {
  ar(pair.value);
}

template <class T>
void CEREAL_LOAD_FUNCTION_NAME(BoundedInputArchive& ar, cereal::SizeTag<T>& tag) {
  cereal::size_type count;
  ar(count);
  ar.RequireElements(count, 1);
  tag.size = count;
}

template <class T>
void CEREAL_LOAD_FUNCTION_NAME(BoundedInputArchive& ar, cereal::BinaryData<T>& data) {
  using Element = std::remove_pointer_t<std::remove_reference_t<T>>;
  if constexpr (std::is_void_v<Element>) {
    ar.Read(data.data, data.size, 1);
  } else {
    ar.Read(data.data, data.size, sizeof(Element));
  }
}

template <class C, class Traits, class Alloc>
void CEREAL_LOAD_FUNCTION_NAME(BoundedInputArchive& ar, std::basic_string<C, Traits, Alloc>& text) {
  cereal::size_type count;
  ar(cereal::make_size_tag(count));
  ar.RequireElements(count, sizeof(C));
  text.resize(static_cast<std::size_t>(count));
  ar(cereal::binary_data(text.data(), static_cast<std::size_t>(count) * sizeof(C)));
}

template <class T, class Alloc>
requires(!std::is_same_v<T, bool>) void CEREAL_LOAD_FUNCTION_NAME(BoundedInputArchive& ar,
                                                                  std::vector<T, Alloc>& items) {
  cereal::size_type count;
  ar(cereal::make_size_tag(count));
  items.clear();
  if constexpr (std::is_arithmetic_v<T>) {
    ar.RequireElements(count, sizeof(T));
    items.resize(static_cast<std::size_t>(count));
    ar(cereal::binary_data(items.data(), static_cast<std::size_t>(count) * sizeof(T)));
  } else {
    // An element decodes to more memory than it takes in the file, so the count only
    // guides the first reservation, which stays within the bytes that are left.
    items.reserve(std::min<std::size_t>(static_cast<std::size_t>(count), ar.left() / sizeof(T)));
    for (cereal::size_type i = 0; i < count; ++i) ar(items.emplace_back());
  }
}

}  // namespace ss

// Cereal pairs an input archive with its output archive for the types saved as one value
// (enumerations); the writer of these bytes is the portable binary one.
namespace cereal::traits::detail {
template <>
struct get_output_from_input<ss::BoundedInputArchive> {
  using type = cereal::PortableBinaryOutputArchive;
};
}  // namespace cereal::traits::detail
