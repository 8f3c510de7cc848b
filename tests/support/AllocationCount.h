#pragma once
// Heap requests counted, for tests of paths that must not allocate per frame: every form of
// global operator new made while a count runs, on any thread. The count lives beside the
// ceiling in the one replacement of the operators (AllocationCeiling.cpp), which every test
// program linked with the support library gets.
#include <utility>

namespace ss::test {

void StartCountingAllocations();
long StopCountingAllocations();

// Allocations made while `f` runs.
template <class F>
long AllocationsDuring(F&& f) {
  StartCountingAllocations();
  std::forward<F>(f)();
  return StopCountingAllocations();
}

}  // namespace ss::test
