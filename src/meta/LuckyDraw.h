#pragma once
// The lucky-draw wheel's panel component. A spin costs 3 stars or a rewarded video
// ("rotary_tpql", at most 3 between two daily resets). The prize is drawn before the
// pointer moves; the pointer then turns `InitSpinTurns` full turns at constant speed on
// the game's time and eases out (out-quad, on unscaled time) to a random angle inside the
// drawn sector, and only then is the prize paid. The very first spin of an installation
// lands on the third sector. The spin's cost (the stars, the day's video spin, the first
// spin's flag) is saved only with the prize, in one update: a spin cut short by a crash
// is not spent (docs/wheel.md).
//
// The spin uses the engine's generator, in this order and nothing else: the number
// 0–99, the slow-down's extra turns, the resting angle (and the epic cone's pick when
// that sector pays).
#include <vector>

#include "meta/LuckyDrawSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/math/Color.h"
#include "platform/render/Sprite.h"
#include "platform/store/SaveStore.h"
#include "platform/tween/TweenHandle.h"
#include "platform/ui/UiEvent.h"

namespace ss {

class Button;
class Image;
class Label;
class gameManager;
class shopManager;

class LuckyDraw final : public Component {
  SS_COMPONENT(LuckyDraw)

 public:
  static constexpr double kStarPrice = 3;
  static constexpr int kDailyVideoSpins = 3;
  static constexpr const char* kVideo = "rotary_tpql";
  static constexpr const char* kGemText = "钻石 +";
  // The scale the won cone's picture is shown at under `_objParent`.
  static constexpr float kConeScale = 8;

  // --- set in the scene ---
  std::vector<LuckyDrawSettings> _luckyDrawSettings;  // at least three
  int InitSpinTurns = 3;
  int SlowDownTurnsMin = 1, SlowDownTurnsMax = 1;  // both inclusive
  int RotateSpeed = 10;                            // degrees per second
  float SlowTime = 3;                              // seconds
  Ref<gameManager> _gameManager;
  Ref<shopManager> _shopManager;
  Ref<GameObject> _point;
  Ref<Button> _btnStar, _btnVideo, _btnClose;
  Ref<Label> _txtFreeTimes, _txtStarNeeds;
  Ref<GameObject> _rewardPanel;
  Ref<Image> _rewardImage;
  Ref<Label> _rewardText;
  std::vector<SpritePtr> _rewardSprite;  // by RewardType, 0–4
  std::vector<int> _rewardCount;         // by RewardType, 0–5
  Ref<GameObject> _objParent;
  Ref<GameObject> panel_ratio;
  // The star price's colours: affordable / not (white and red unless the scene says).
  Color starAffordable = Color::white();
  Color starUnaffordable = Color(1, 0, 0, 1);
  // The counters' drawing order to go back to when the panel is hidden.
  int counterSortWhenHidden = 0;

  void ClickStarSpin();
  void ClickVideoSpin();
  // A spin without payment.
  void RandomStart();
  void OpenRatioPanel();
  void CloseRatioPanel();
  // Removes the previous prize's cone picture from `_objParent`.
  void DestroyObj();
  // The sector for a drawn number: the first whose Prop is above it, else 0.
  int GetRandomIndex(int prop) const;
  void Reward(const LuckyDrawSettings& settings);

  bool spinning() const { return spin_.running(); }
  // The sector of each spin, as it is drawn (before the pointer moves).
  UiEvent<int> onSpinDrawn;
  // The prize has been paid and the buttons are back.
  UiEvent<int> onRewarded;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void StarButtonCheck();
  void VideoButtonCheck();
  // What paid for the spin now running: saved only together with its prize.
  enum class Cost { None, Stars, Video };
  void StartSpin(Cost cost);
  StoreBatch SpinCost() const;
  Routine Spin();
  Routine PointerAnimation(int index);

  RoutineHandle spin_;
  Cost cost_ = Cost::None;
  Tween slowDown_;
};

}  // namespace ss
