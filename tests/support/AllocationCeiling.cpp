#include "support/AllocationCeiling.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Zero: no ceiling.
std::atomic<std::size_t> gLimit{0};
std::atomic<std::size_t> gLargest{0};

void* Allocate(std::size_t size) {
  if (std::size_t limit = gLimit.load(std::memory_order_relaxed)) {
    std::size_t seen = gLargest.load(std::memory_order_relaxed);
    while (size > seen && !gLargest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
    if (size > limit) return nullptr;
  }
  return std::malloc(size ? size : 1);
}
}  // namespace

// The same plain and nothrow forms as the counting test replaces, so each allocation is
// paired with our free (a sanitizer build would otherwise see its own new freed by ours).
void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace ss::test {

AllocationCeiling::AllocationCeiling(std::size_t maxBytes) : limit_(maxBytes ? maxBytes : 1) {
  gLargest = 0;
  gLimit = limit_;
}

AllocationCeiling::~AllocationCeiling() { gLimit = 0; }

std::size_t AllocationCeiling::largestRequest() const { return gLargest.load(); }

}  // namespace ss::test
