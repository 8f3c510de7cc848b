#pragma once
// One sector of the lucky-draw wheel, as the designer's table lists it (config/wheel.json).
namespace ss {

// The prize of a sector: gems (the amount is the wheel's `_rewardCount[type]`), or an
// epic cone that falls back to `_rewardCount[ModelOrDimaond]` gems once all are owned.
enum class LuckyDrawRewardType : int {
  Diamond1 = 0,
  Diamond2 = 1,
  Diamond3 = 2,
  Diamond4 = 3,
  Diamond5 = 4,
  ModelOrDimaond = 5,
};
inline constexpr int kLuckyDrawRewardTypes = 6;

struct LuckyDrawSettings {
  // Pointer angles (local z rotation, degrees) inside the sector; Angel1 <= Angel2.
  float Angel1 = 0;
  float Angel2 = 0;
  // Cumulative threshold in percent: drawn when the number 0–99 is below it and below no
  // earlier sector's; the table rises in Prop.
  float Prop = 0;
  LuckyDrawRewardType RewardType = LuckyDrawRewardType::Diamond1;
};

}  // namespace ss
