#include "support/AllocationCeiling.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "support/AllocationCount.h"

namespace {
// Zero: no ceiling.
std::atomic<std::size_t> gLimit{0};
std::atomic<std::size_t> gLargest{0};
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};

void* Allocate(std::size_t size) {
  if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (std::size_t limit = gLimit.load(std::memory_order_relaxed)) {
    std::size_t seen = gLargest.load(std::memory_order_relaxed);
    while (size > seen && !gLargest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
    if (size > limit) return nullptr;
  }
  return std::malloc(size ? size : 1);
}
}  // namespace

// Every plain and nothrow form is replaced so each allocation is paired with our free (a
// sanitizer build would otherwise see its own new freed by our delete). The ceiling and the
// count share this one replacement: a test program may link only one.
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

void StartCountingAllocations() {
  gAllocations = 0;
  gCounting = true;
}

long StopCountingAllocations() {
  gCounting = false;
  return gAllocations.load();
}

}  // namespace ss::test
