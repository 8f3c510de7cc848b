/*
 * Runs a wheel spin from the button press to the saved prize. A click goes through StartSpin,
 * which notes how the spin is paid and launches the Spin coroutine; that draws the sector, waits
 * for PointerAnimation and then calls Reward. The pointer only acts out a result already drawn.
 * `cost_` carries the payment across those frames until SpinCost turns it into store entries that
 * are saved with the prize. `spinning()` keeps the click handlers from starting a second spin over
 * that shared state, and the button checks run again once the prize is paid.
 */
#include "meta/LuckyDraw.h"

#include <string>

#include "core/gameManager.h"
#include "meta/WheelControls.h"
#include "meta/shopManager.h"
#include "persistence/SaveKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace ss {
namespace {

void SetInteractable(const Ref<Button>& button, bool on) {
  if (Button* b = button.get()) b->SetInteractable(on);
}

void Show(GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

// Null for an index outside the list, so a scene table that is too short gives zero gems or leaves
// the old picture instead of reading past the end.
template <class T>
const T* At(const std::vector<T>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(i)] : nullptr;
}

}  // namespace

void LuckyDraw::OnEnable() {
  StarButtonCheck();
  VideoButtonCheck();
  // The counters are drawn at order 1 while the panel is shown; OnDisable puts
  // `counterSortWhenHidden` back.
  if (gameManager* gm = _gameManager.get()) gm->SetLabelSort(1);
  Show(panel_ratio.get(), false);
}

void LuckyDraw::OnDisable() {
  gameManager* gm = _gameManager.get();
  if (!gm) return;
  gm->SetLabelSort(counterSortWhenHidden);
  gm->ShowMiniVideo();
}

void LuckyDraw::Update() {
  // The designers' key: a spin without payment.
  if (Input::GetKeyDown(Key::T) && !spinning()) StartSpin(Cost::None);
}

void LuckyDraw::StarButtonCheck() {
  gameManager* gm = _gameManager.get();
  const bool affordable = gm && gm->star >= kStarPrice;
  if (Label* price = _txtStarNeeds.get()) price->color = affordable ? starAffordable : starUnaffordable;
  SetInteractable(_btnStar, affordable);
}

// The button shows only with a video ready and a daily spin left. With 1 spin used the label reads
// 2/3; with 3 used it is written as 0/3 and the button is hidden straight after.
void LuckyDraw::VideoButtonCheck() {
  Button* button = _btnVideo.get();
  gameManager* gm = _gameManager.get();
  if (!button || !gm) return;
  button->SetInteractable(true);
  if (!gm->ports.publisher->IsReady(kVideo)) {
    Show(button->gameObject(), false);
    return;
  }
  Show(button->gameObject(), true);
  const int used = WheelControls::GetFreeSpinTimes();
  if (Label* count = _txtFreeTimes.get())
    count->SetText("<color=red>" + std::to_string(kDailyVideoSpins - used) + "</color>/" +
                   std::to_string(kDailyVideoSpins));
  if (used > kDailyVideoSpins - 1) Show(button->gameObject(), false);
}

void LuckyDraw::ClickStarSpin() {
  gameManager* gm = _gameManager.get();
  if (!gm || spinning()) return;
  // Shown as spent at once, saved only with the prize (see Reward).
  gm->showCurrency(Currency::Star, -kStarPrice);
  StartSpin(Cost::Stars);
}

void LuckyDraw::ClickVideoSpin() {
  gameManager* gm = _gameManager.get();
  if (!gm || spinning()) return;
  // The video outlasts this call and the panel may be gone when it ends, so the callback holds a
  // Ref and looks the wheel up again. A video that fails starts no spin and counts none.
  Ref<LuckyDraw> self = this;
  gm->ports.ads->OpenRewarded(kVideo, [self](bool success) {
    LuckyDraw* wheel = self.get();
    if (!success || !wheel) return;
    wheel->StartSpin(Cost::Video);
  });
}

void LuckyDraw::RandomStart() {
  if (!spinning()) StartSpin(Cost::None);
}

void LuckyDraw::OpenRatioPanel() { Show(panel_ratio.get(), true); }
void LuckyDraw::CloseRatioPanel() { Show(panel_ratio.get(), false); }

void LuckyDraw::DestroyObj() {
  GameObject* parent = _objParent.get();
  if (parent && parent->transform().childCount() > 0) Destroy(&parent->transform().GetChild(0)->gameObject());
}

// The comparison is strict, so each Prop is the first number that no longer belongs to its sector.
// With Props 10, 40 and 100, a draw of 9 gives sector 0, 10 gives sector 1 and 40 gives sector 2.
// A number that no Prop exceeds falls back to sector 0.
int LuckyDraw::GetRandomIndex(int prop) const {
  for (std::size_t i = 0; i < _luckyDrawSettings.size(); ++i)
    if (_luckyDrawSettings[i].Prop > static_cast<float>(prop)) return static_cast<int>(i);
  return 0;
}

// Three sectors are the minimum because the first spin indexes sector 2 directly. When no spin can
// start, the stars that ClickStarSpin has already taken off the display are put back; the other
// costs have changed nothing yet.
void LuckyDraw::StartSpin(Cost cost) {
  // A spin needs the pointer and its sector; the table is checked when it loads.
  if (!_point || _luckyDrawSettings.size() < 3) {
    Log::Error("LuckyDraw: no pointer or fewer than three sectors; no spin");
    if (gameManager* gm = _gameManager.get(); gm && cost == Cost::Stars) gm->showCurrency(Currency::Star, kStarPrice);
    return;
  }
  // Set before the coroutine starts, because Reward reads it only after the pointer has stopped.
  cost_ = cost;
  spin_ = StartCoroutine(Spin());
}

Routine LuckyDraw::Spin() {
  // All three buttons stay off until the prize is paid, so the panel cannot be closed through its
  // button in mid-spin.
  SetInteractable(_btnClose, false);
  SetInteractable(_btnStar, false);
  SetInteractable(_btnVideo, false);
  const int r = Random::Range(0, 100);
  // The number is drawn even when the first spin ignores it, which keeps the order of generator
  // calls the same for every spin.
  const int index = WheelControls::IsFirstSpin() ? 2 : GetRandomIndex(r);
  Log::Info("targetIndex " + std::to_string(index));
  onSpinDrawn.Invoke(index);
  co_await PointerAnimation(index);
  // Must follow the animation: Reward opens the prize panel and saves, so an earlier call would
  // give the result away.
  Reward(_luckyDrawSettings[static_cast<std::size_t>(index)]);
  SetInteractable(_btnClose, true);
  StarButtonCheck();
  VideoButtonCheck();
  onRewarded.Invoke(index);
}

Routine LuckyDraw::PointerAnimation(int index) {
  if (GameObject* point = _point.get()) point->transform().SetLocalRotation(Quaternion::identity());
  // The integer range leaves out its upper end, hence the + 1. With both limits at 1 the result is
  // 1.
  const int k = Random::Range(SlowDownTurnsMin, SlowDownTurnsMax + 1);
  const float target = static_cast<float>(InitSpinTurns) * 360.0f;
  const float speed = static_cast<float>(RotateSpeed);
  float angle = 0;
  // The fast turns, one step a frame on the game's time.
  for (;;) {
    GameObject* point = _point.get();
    if (!point) co_return;
    const float step = Time::deltaTime() * speed;
    angle += step;
    // The step that passes the target is not applied. The pointer goes back to zero instead, so
    // the slow-down begins at the same angle whatever the frame rate. With 3 turns the target is
    // 1080 degrees.
    if (angle > target) {
      point->transform().SetLocalRotation(Quaternion::identity());
      co_await WaitForEndOfFrame();
      break;
    }
    point->transform().Rotate(Vector3(0, 0, step));
    co_await WaitForEndOfFrame();
  }
  // The slow-down into the sector, on unscaled time, through every turn.
  const LuckyDrawSettings& sector = _luckyDrawSettings[static_cast<std::size_t>(index)];
  // The whole turns are added to the resting angle: a rest of 50 degrees and k = 1 make a target
  // of 410. FullTurns is needed for the pointer to travel all of it and not take the short way to
  // 50.
  const float rest = Random::Range(sector.Angel1, sector.Angel2);
  Log::Info("angle " + std::to_string(rest));
  GameObject* point = _point.get();
  if (!point) co_return;
  slowDown_ = Tweens::LocalRotate(point->transform(), Vector3(0, 0, rest + static_cast<float>(k) * 360.0f), SlowTime,
                                  RotateMode::FullTurns)
                  .SetEase(Ease::OutQuad)
                  .SetUpdate(true);
  co_await WaitForCompletion(slowDown_);
}

StoreBatch LuckyDraw::SpinCost() const {
  // What the spin used up, saved with its prize: a crash before the payment leaves the
  // spin unspent rather than paid for with nothing won.
  StoreBatch cost;
  SaveKeys keys;
  // The star count is stored as it stands, with no subtraction here, since ClickStarSpin has
  // already applied the price.
  if (const gameManager* gm = _gameManager.get(); gm && cost_ == Cost::Stars) cost.SaveDouble(SaveKeys::kStar, gm->star);
  if (cost_ == Cost::Video) cost.SaveInt(SaveKeys::kFreeSpinTimes, keys.FreeSpinTimes() + 1);
  // The flag is cleared by the first spin of any kind, including one without payment.
  if (keys.FirstSpin()) cost.SaveBool(SaveKeys::kFirstSpin, false);
  return cost;
}

void LuckyDraw::Reward(const LuckyDrawSettings& settings) {
  gameManager* gm = _gameManager.get();
  if (!gm) return;
  // Built before `cost_` is reset; the other way round the batch would lose the stars or the video
  // spin.
  const StoreBatch cost = SpinCost();
  cost_ = Cost::None;
  Show(_rewardPanel.get(), true);
  Image* image = _rewardImage.get();
  Show(image ? image->gameObject() : nullptr, true);
  const int type = static_cast<int>(settings.RewardType);
  Log::Info("RewardType " + std::to_string(type));
  auto payGems = [&](int countIndex, int spriteIndex) {
    const int* count = At(_rewardCount, countIndex);
    const int gems = count ? *count : 0;
    // The gems and the spin's cost go into the same call, so they are saved together. A failure is
    // only logged, and the panel still shows the amount.
    if (!gm->addCurrency(Currency::Gem, gems, cost))
      Log::Error("LuckyDraw: the prize of " + std::to_string(gems) + " gems was not saved");
    if (image) {
      if (const SpritePtr* sprite = At(_rewardSprite, spriteIndex)) image->sprite = *sprite;
      image->SetNativeSize();
    }
    if (Label* text = _rewardText.get()) text->SetText(kGemText + std::to_string(gems));
  };
  if (settings.RewardType == LuckyDrawRewardType::ModelOrDimaond) {
    shopManager* shop = _shopManager.get();
    // The cost is handed to the shop to be saved with the cone. Without a shop or a cone, the same
    // cost goes with the gems below.
    GameObject* cone = shop ? shop->UnlockEpicCone(cost) : nullptr;
    if (cone) {
      // The cone stands in for the flat picture, so the image shown above is hidden again and the
      // text emptied.
      Show(image ? image->gameObject() : nullptr, false);
      GameObject* parent = _objParent.get();
      cone->transform().SetParent(parent ? &parent->transform() : nullptr, false);
      cone->transform().SetLocalPosition(Vector3::zero());
      cone->transform().SetLocalScale(Vector3(kConeScale, kConeScale, kConeScale));
      cone->SetActive(true);
      if (Label* text = _rewardText.get()) text->SetText("");
    } else {
      // The amount comes from entry 5 but the picture from entry 4, because the sprite list ends
      // at Diamond5.
      payGems(static_cast<int>(LuckyDrawRewardType::ModelOrDimaond), static_cast<int>(LuckyDrawRewardType::Diamond5));
    }
  } else {
    payGems(type, type);
  }
}

}  // namespace ss
