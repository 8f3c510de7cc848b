#pragma once
// A ceiling on single heap requests, for tests of decoders fed damaged files: while one is
// alive, any request above it (every form of global operator new) is refused — new throws
// std::bad_alloc, nothrow new returns null — and the largest request seen, refused or not,
// is kept. A decoder that believes a count in a file asks for the memory it names; this
// shows it without the machine paying for it.
//
// The replacement operators live in AllocationCeiling.cpp, with the allocation count of
// AllocationCount.h, and come into every test program linked with the support library;
// with no ceiling alive and no count running they only forward to malloc and free.
#include <cstddef>

namespace ss::test {

class AllocationCeiling {
 public:
  explicit AllocationCeiling(std::size_t maxBytes);
  ~AllocationCeiling();
  AllocationCeiling(const AllocationCeiling&) = delete;
  AllocationCeiling& operator=(const AllocationCeiling&) = delete;

  // The largest single request made while this ceiling was up, including refused ones.
  std::size_t largestRequest() const;
  std::size_t limit() const { return limit_; }

 private:
  std::size_t limit_;
};

}  // namespace ss::test
