#pragma once
// Fixed-capacity slot pool behind the typed GPU handles. A freed slot bumps its
// generation, so an old handle to it no longer resolves.
#include <cstdint>
#include <vector>

namespace ss {

template <class Slot>
class HandlePool {
 public:
  static constexpr std::uint32_t kIndexBits = 16;
  static constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1;

  explicit HandlePool(std::uint32_t capacity = 4096) {
    slots_.resize(capacity + 1);  // slot 0 is never handed out
    generations_.assign(capacity + 1, 0);
    used_.assign(capacity + 1, false);
    free_.reserve(capacity);
    for (std::uint32_t i = capacity; i >= 1; --i) free_.push_back(i);
  }

  // 0 when the pool is exhausted.
  std::uint32_t Allocate() {
    if (free_.empty()) return 0;
    std::uint32_t index = free_.back();
    free_.pop_back();
    used_[index] = true;
    // Generations start at 1 and skip 0 on wrap-around so an id is never 0.
    if (++generations_[index] == 0 || generations_[index] > 0xffffu) generations_[index] = 1;
    slots_[index] = Slot{};
    return generations_[index] << kIndexBits | index;
  }

  Slot* Get(std::uint32_t id) {
    std::uint32_t index = id & kIndexMask;
    if (id == 0 || index >= slots_.size() || !used_[index] || generations_[index] != id >> kIndexBits) return nullptr;
    return &slots_[index];
  }
  const Slot* Get(std::uint32_t id) const { return const_cast<HandlePool*>(this)->Get(id); }

  void Free(std::uint32_t id) {
    if (!Get(id)) return;
    std::uint32_t index = id & kIndexMask;
    used_[index] = false;
    slots_[index] = Slot{};
    free_.push_back(index);
  }

  std::size_t liveCount() const { return slots_.size() - 1 - free_.size(); }

  // Visits every live slot (context restore walks them all).
  template <class Fn>
  void ForEach(Fn&& fn) {
    for (std::uint32_t i = 1; i < slots_.size(); ++i)
      if (used_[i]) fn(generations_[i] << kIndexBits | i, slots_[i]);
  }

 private:
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> generations_;
  std::vector<bool> used_;
  std::vector<std::uint32_t> free_;
};

}  // namespace ss
