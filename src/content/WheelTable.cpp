#include "content/WheelTable.h"

#include <algorithm>
#include <numeric>

namespace ss {

std::vector<WheelTable::Slice> WheelTable::Slices() const {
  const std::size_t n = sectors.size();
  std::vector<Slice> out(n, Slice{0, 0});
  if (n == 0) return out;
  if (n == 1) {
    out[0] = {0, 360};
    return out;
  }
  // Round the wheel in angle order; each border sits in the middle of the gap between
  // one sector's range and the next one's (the last gap wraps through 360).
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return sectors[a].settings.Angel1 < sectors[b].settings.Angel1;
  });
  std::vector<float> border(n);  // border[k]: between order[k] and order[k + 1]
  for (std::size_t k = 0; k < n; ++k) {
    const LuckyDrawSettings& a = sectors[order[k]].settings;
    const LuckyDrawSettings& b = sectors[order[(k + 1) % n]].settings;
    const float next = k + 1 < n ? b.Angel1 : b.Angel1 + 360.0f;
    border[k] = (a.Angel2 + next) * 0.5f;
  }
  for (std::size_t k = 0; k < n; ++k) {
    float from = border[(k + n - 1) % n];
    const float to = border[k];
    if (from > to) from -= 360.0f;
    out[order[k]] = {from, to};
  }
  return out;
}

WheelTable WheelTable::BuiltIn() {
  using T = LuckyDrawRewardType;
  WheelTable t;
  t.sectors = {{{6, 54, 30, T::Diamond1}, Color::Hex("FF8FA3")},       {{66, 114, 55, T::Diamond2}, Color::Hex("4FC3F7")},
               {{126, 174, 60, T::ModelOrDimaond}, Color::Hex("FFC93C")}, {{186, 234, 80, T::Diamond3}, Color::Hex("A8E6CF")},
               {{246, 294, 93, T::Diamond4}, Color::Hex("C8A2E8")},      {{306, 354, 100, T::Diamond5}, Color::Hex("FF9E7A")}};
  t.rewardCount = {10, 20, 30, 50, 100, 150};
  return t;
}

}  // namespace ss
