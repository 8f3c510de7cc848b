// The level's life after loading: the pour controls, the start at the first pour, the
// completion, the match panel with its count-ups and stars, the reward choice, the
// payout and the reload, restarting, going home and the target picture.
#include <cmath>

#include "core/CreamDispenser.h"
#include "core/gameManager.h"
#include "flow/LevelFlow.h"
#include "flow/SceneObjects.h"
#include "flow/StoredProgress.h"
#include "flow/calcUtils.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderTarget.h"
#include "platform/store/SaveStore.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/UiTweens.h"

namespace ss {
namespace {

constexpr const char* kPourSound = "MakeIceCream";
constexpr const char* kTripleButtonPath = "btnContainer/tripleBtn";
constexpr float kPanelCountUpDelay = 0.2f;
constexpr float kMatchStarInterval = 0.65f;
// Money on offer per point of match: the single reward and the triple one.
constexpr float kSingleRewardPerPoint = 2.0f;
constexpr float kTripleRewardPerPoint = 6.0f;

void FadeOut(GameObject& tutorial) {
  OpacityGroup* group = tutorial.GetComponent<OpacityGroup>();
  if (!group) group = tutorial.AddComponent<OpacityGroup>();
  Tweens::FadeTo(*group, 0.0f, 0.5f);
}

}  // namespace

// --- pour controls ---

void LevelFlow::startPouring(gameManager& gm, int i) {
  gm.ports.feedback->PlaySound(kPourSound);
  gm.doPourHaptic = true;
  if (CreamDispenser* dispenser = gm.dispenerScript.get()) dispenser->StartPouring(i);
}

// Releasing any button silences the pour, even while another one is still held.
void LevelFlow::stopPouring(gameManager& gm, int i) {
  gm.ports.feedback->StopSound(kPourSound);
  gm.doPourHaptic = false;
  if (CreamDispenser* dispenser = gm.dispenerScript.get()) dispenser->StopPouring(i);
}

void LevelFlow::playPourHaptic(gameManager& gm) {
  if (gm.doPourHaptic && gm.gameStarted) gm.ports.feedback->Haptic(HapticKind::ImpactLight);
}

void LevelFlow::startGame(gameManager& gm) {
  HideMiniVideo(gm);
  gm.ports.analytics->ReportLevelStart(gm.level);
  gm.gameStarted = true;
  scene::SetActive(gm.restartBtn.get(), true);
  if (MeshRecorder* recorder = gm.DataController()) recorder->StartRecordMeshData();
  scene::SetActive(gm.menuPanel.get(), false);
  gm.ports.meta->ShowPropPanel();
  if (GameObject* first = scene::At(gm.tutorial, 0); scene::ActiveSelf(first))
    FadeOut(*first);
  else if (GameObject* second = scene::At(gm.tutorial, 1); scene::ActiveSelf(second))
    FadeOut(*second);
}

// --- completion and the match panel ---

Routine LevelFlow::levelCompleted(gameManager& gm) {
  gm.ports.analytics->ReportLevelEnd(gm.level);
  FeedbackPort& feedback = *gm.ports.feedback;
  if (feedback.HapticsOn()) feedback.Haptic(HapticKind::NotificationSuccess);
  gm.gameStarted = false;
  if (Image* bar = gm.levelProgressBar.get()) Tweens::FillTo(*bar, 1.0f, 0.25f).SetEase(Ease::Linear);
  scene::SetActive(gm.levelCompletedFx.get(), true);
  scene::SetActive(gm.restartBtn.get(), false);
  co_await WaitForSeconds(1);

  gm.ports.publisher->OpenAd("load_msg", gm.nativeRect);
  showMatchPanel(gm);
}

void LevelFlow::showMatchPanel(gameManager& gm) {
  scene::SetActive(gm.mysteryBoxPanel.get(), false);
  scene::SetActive(gm.gamePanel.get(), false);
  scene::SetActive(gm.matchPanel.get(), true);
  ShowInterstitial(gm, "game_in");
  ShowHideTutorial2(gm, true);
  GameObject* tripleBtn = nullptr;
  if (GameObject* panel = gm.matchPanel.get())
    if (Transform* t = panel->transform().Find(kTripleButtonPath)) tripleBtn = &t->gameObject();
  if (!IsAdReady(gm, "gold_tpql", tripleBtn)) scene::SetActive(scene::At(gm.tutorial, 2), false);
  if (CreamDispenser* dispenser = gm.dispenerScript.get()) scene::SetActive(dispenser->creamTap.get(), false);

  // The count-ups write into this flow, which the controller owns: each tween targets
  // the controller, so it ends with it.
  const float percentage = gm.percentage;
  const float countUp = percentage * 0.02f;  // 2 s at 100 %
  percentageTxt_ = singleCollectAmount_ = tripleCollectAmount_ = 0;
  Ref<Label> matchLabel = gm.matchLabel, collectLabel = gm.collectLabel, tripleLabel = gm.tripleCollectLabel;
  const std::string prefix = gm.isChinese ? "" : "Match ";
  Sequence match = Tweens::NewSequence(&gm);
  match.Append(
      Tweens::To([this] { return percentageTxt_; }, [this](float v) { percentageTxt_ = v; }, percentage, countUp)
          .SetEase(Ease::OutQuad)
          .OnUpdate([this, matchLabel, prefix] {
            if (Label* l = matchLabel.get())
              l->SetText(prefix + std::to_string(static_cast<long>(std::lround(percentageTxt_))) + "%");
          }));
  if (Image* bar = gm.matchProgressBar.get())
    match.Join(Tweens::FillTo(*bar, percentage / 100.0f, countUp).SetEase(Ease::OutQuad));
  match.SetDelay(kPanelCountUpDelay);

  auto countUpReward = [&](float& amount, float end, Ref<Label> label) {
    Tweens::To([&amount] { return amount; }, [&amount](float v) { amount = v; }, end, 0.5f)
        .SetEase(Ease::OutQuad)
        .SetDelay(kPanelCountUpDelay)
        .SetTarget(&gm)
        .OnUpdate([&amount, label] {
          if (Label* l = label.get()) l->SetText("+" + calcUtils::FormatNumber(amount));
        });
  };
  countUpReward(singleCollectAmount_, percentage * kSingleRewardPerPoint, collectLabel);
  countUpReward(tripleCollectAmount_, percentage * kTripleRewardPerPoint, tripleLabel);

  gm.StartCoroutine(giveMatchStars(gm, percentage));
}

// Each met threshold waits its turn and lights its star; one more star for the level
// whatever the match.
Routine LevelFlow::giveMatchStars(gameManager& gm, float percentage) {
  for (std::size_t i = 0; i < gm.matchStars.size(); ++i) {
    if (percentage < 25.0f * static_cast<float>(i + 1)) continue;
    co_await WaitForSeconds(kMatchStarInterval);
    FeedbackPort& feedback = *gm.ports.feedback;
    if (feedback.HapticsOn()) feedback.Haptic(HapticKind::ImpactHeavy);
    scene::SetActive(scene::Child(gm.matchStars[i].get(), 1), true);
  }
  gm.addStar(1);
}

void LevelFlow::ShowHideTutorial2(gameManager& gm, bool isactive) {
  scene::SetActive(scene::At(gm.tutorial, 2), gm.tempLevel == 1 && isactive);
}

// --- the reward choice and the end of the level ---

void LevelFlow::goToNxtLvl(gameManager& gm) {
  if (finishing_) return;
  gm.tripleMoney = false;
  if (gm.ChannelName() != "oppo") gm.ports.publisher->OpenAd("level_win");
  gm.ports.ads->ShowPacedInterstitial();
  StartFinishing(gm);
}

void LevelFlow::goToNxtLvlWithTribleReward(gameManager& gm) {
  if (finishing_) return;
  gm.tripleMoney = true;
  StartFinishing(gm);
}

void LevelFlow::StartFinishing(gameManager& gm) {
  // The level pays once: a reward choice arriving while it finishes (a late ad
  // callback, a second press in the frame the panel closed) is dropped.
  finishing_ = true;
  gm.StartCoroutine(levelFinishAnimation(gm));
}

Routine LevelFlow::levelFinishAnimation(gameManager& gm) {
  const bool triple = gm.tripleMoney;
  scene::SetActive(gm.matchPanel.get(), false);
  ShowHideTutorial2(gm, false);
  scene::SetActive(gm.gamePanel.get(), true);
  if (Image* target = gm.targetImg.get()) scene::SetActive(scene::Parent(target->gameObject()), false);
  if (CreamDispenser* dispenser = gm.dispenerScript.get(); dispenser && !dispenser->tapBtns.empty())
    scene::SetActive(scene::Parent(scene::Parent(dispenser->tapBtns[0].get())), false);
  if (GameObject* customers = gm.customers.get()) {
    Transform& all = customers->transform();
    GameObject* customer = all.childCount() > 0 ? &all.GetChild(0)->gameObject() : nullptr;
    for (int i = 0; i < all.childCount(); ++i)
      if (all.GetChild(i)->gameObject().activeSelf()) {
        customer = &all.GetChild(i)->gameObject();
        break;
      }
    if (Animator* animator = customer ? customer->GetComponentInChildren<Animator>(true) : nullptr)
      animator->SetBool(triple ? "pickupwow" : "pickup", true);
  }
  co_await WaitForSeconds(triple ? 2.25 : 1.7);

  co_await WaitForSeconds(1);

  PublisherPort& publisher = *gm.ports.publisher;
  publisher.CloseAd("load_msg");
  scene::SetActive(scene::At(gm.moneyFxs, 0), true);
  if (triple) scene::SetActive(scene::At(gm.moneyFxs, 1), true);
  // The coins land now; the money is saved with the next level (below), so a crash in
  // between neither pays the level nor counts it played, and replaying it pays once.
  gm.showCurrency(Currency::Money,
                  static_cast<double>(gm.percentage) * (triple ? kTripleRewardPerPoint : kSingleRewardPerPoint));
  gm.ports.archive->SaveAllSkinData();
  co_await WaitForSeconds(2);

  FeedbackPort& feedback = *gm.ports.feedback;
  if (feedback.HapticsOn()) feedback.Haptic(HapticKind::ImpactMedium);
  gm.ports.analytics->ReportLevelStatus(gm.level, "1");
  publisher.ReportLevel("L_" + std::to_string(gm.level), "");
  StoreBatch levelDone;
  levelDone.SaveDouble(progress::kMoney, gm.money).SaveInt(progress::kLevel, gm.level + 1);
  progress::Store().Save(levelDone);
  co_await WaitForSeconds(0.5);

  Engine::Get().RequestSceneLoad("game");
  if (publisher.Present() && gm.miniVideo) publisher.OpenAd("mini_video", gm.miniVideo, true);
  scene::SetActive(gm.miniVideo.get(), true);
}

// The stored "level" is left alone, so the same level (and procedural seed) loads again.
void LevelFlow::restartGame(gameManager& gm) {
  PublisherPort& publisher = *gm.ports.publisher;
  Log::Error("restartGame=>>0");
  const bool oppo = gm.ChannelName() == "oppo";
  Log::Error("restartGame=>>1");
  if (!oppo) publisher.OpenAd("restart_game");
  Log::Error("restartGame=>>2");
  Engine::Get().RequestSceneLoad("game");
  Log::Error("restartGame=>>3");
  if (publisher.Present()) publisher.CloseAd("load_msg");
  Log::Error("restartGame=>>4");
  if (publisher.Present() && gm.miniVideo) publisher.OpenAd("mini_video", gm.miniVideo, true);
  Log::Error("restartGame=>>5");
  scene::SetActive(gm.miniVideo.get(), true);
  Log::Error("restartGame=>>6");
  Log::Error("restartGame=>>7");
}

void LevelFlow::goHome(gameManager& gm) {
  FeedbackPort& feedback = *gm.ports.feedback;
  if (feedback.HapticsOn()) feedback.Haptic(HapticKind::ImpactMedium);
  scene::SetActive(scene::At(gm.cones, static_cast<std::size_t>(gm.coneID)), false);
  gm.equippedCone = gm.coneID = StoredEquippedCone(gm);
  scene::SetActive(scene::At(gm.cones, static_cast<std::size_t>(gm.coneID)), true);
  if (GameObject* old = gm._objShowPrefab.get()) DestroyImmediate(old);
  PlaceStudioCone(gm);
  RenderTargetPictures(gm);
  ShowMiniVideo(gm);
}

// --- the target picture ---

void LevelFlow::RenderTargetPictures(gameManager& gm) {
  // Two renders, one picture each: the panels never share a texture.
  if (Image* img = gm.matchTargetImg.get()) img->sprite = getTargetSprite(gm);
  if (Image* img = gm.targetImg.get()) img->sprite = getTargetSprite(gm);
}

SpritePtr LevelFlow::getTargetSprite(gameManager& gm) {
  Camera* camera = gm.targetCam.get();
  if (!camera) {
    if (!warnedNoTargetCam_) Log::Error("gameManager.targetCam: no target camera; the target pictures stay empty");
    warnedNoTargetCam_ = true;
    return nullptr;
  }
  constexpr int size = kTargetPictureSize;
  RenderTargetPtr target = RenderTarget::Create(size, size, 24);
  camera->targetTexture = target;
  RenderTarget::SetActive(target);
  camera->Render();
  auto picture = std::make_shared<Texture2D>(size, size);
  if (Graphics* graphics = Graphics::current()) graphics->ReadPixels(target.get(), 0, 0, size, size, *picture, 0, 0);
  camera->targetTexture = nullptr;
  RenderTarget::SetActive(nullptr);
  target->Release();
  return Sprite::Create(std::move(picture), Rect(0, 0, static_cast<float>(size), static_cast<float>(size)),
                        Vector2(0, 0));
}

}  // namespace ss
