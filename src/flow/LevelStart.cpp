// The creation step, the start sequence and the loading of the level.
#include <algorithm>
#include <numeric>

#include "core/CreamDispenser.h"
#include "core/CreamMachine.h"
#include "core/gameManager.h"
#include "flow/LevelFlow.h"
#include "flow/SceneObjects.h"
#include "flow/StoredProgress.h"
#include "flow/calcUtils.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace ss {
namespace {

// The "huaweisd" channel plays its own level set, whose first ten levels show the target
// models designed at 20 to 29.
constexpr const char* kHuaweiSdLevels = "levelConfigHuaweiSd";
constexpr std::size_t kSwappedModels = 10;
constexpr std::size_t kSwapPartner = 20;
// A stored level above this cannot come from play (and level + 1 must stay an int).
constexpr int kMaxLevel = 1'000'000;
constexpr int kRatingPromptStarts = 5;

const char* LevelPrefix(const gameManager& gm) { return gm.isChinese ? "关卡" : "LEVEL "; }

}  // namespace

// Level set and target models are exchanged together here, before loadData, because loadData looks
// up both with the same levelId.
void LevelFlow::OnCreated(gameManager& gm) {
  PublisherPort& publisher = *gm.ports.publisher;
  if (publisher.StatisticsPresent()) publisher.ReportCustomEvent("app_loading_show");
  if (gm.ChannelName() != "huaweisd") return;
  // Resources::LoadAsset logs the missing asset; the scene's own set then stays, with
  // its own models, so levels and pictures still agree.
  auto channelLevels = Resources::LoadAsset<levelConfig>(kHuaweiSdLevels);
  if (!channelLevels) return;
  gm._levelConfig = std::move(channelLevels);
  // The highest index touched is 20 + 9 = 29, so the swap needs at least 30 models.
  if (gm.iceCreams.size() < kSwapPartner + kSwappedModels) {
    Log::Error(
        "gameManager.iceCreams: the \"huaweisd\" channel swaps target models 0-9 with 20-29, but the scene has " +
        std::to_string(gm.iceCreams.size()) + "; the models stay in place");
    return;
  }
  // Models trade places rather than being copied: k = 0 exchanges 0 with 20 and k = 9 exchanges 9
  // with 29, so the displaced ones stay reachable at 20 to 29.
  for (std::size_t k = 0; k < kSwappedModels; ++k) std::swap(gm.iceCreams[k], gm.iceCreams[kSwapPartner + k]);
}

// The order matters around loadData: the channel, the archive and the language are settled before
// it, while the star refresh and the dispenser's init come after it and work on what it loaded.
void LevelFlow::OnStart(gameManager& gm) {
  gameManager::Instance = &gm;
  PublisherPort& publisher = *gm.ports.publisher;
  scene::SetActive(gm.G_GengDuoJingCai.get(), publisher.ShowMoreGames());
  if (gm.ChannelName() == "opposd") gm.ports.ui->CheckShowHongbao();
  gm.dataController = gm.makeDataController ? gm.makeDataController() : nullptr;
  gm.ports.archive->LoadAllSaveData();
  gm.ports.archive->InitPhotoPanel();
  if (publisher.StatisticsPresent()) publisher.ReportCustomEvent("app_home_show");
  // The timer captures this flow and the controller by pointer and reference; that holds because
  // the timer belongs to the controller and ends with it.
  gm.Invoke([this, &gm] { OpenBanner(gm); }, 3.0f);
  Engine& engine = Engine::Get();
  engine.targetFrameRate = 60;
  ShowMiniVideo(gm);
  // Tall phones see more of the counter: the main camera opens up by 10 degrees.
  if (engine.screenWidth > 0 && static_cast<float>(engine.screenHeight) / static_cast<float>(engine.screenWidth) > 1.9f)
    if (Camera* main = Camera::main()) main->fieldOfView += 10.0f;
  // Has to be set before loadData, which picks the level label's prefix by it; showMatchPanel
  // reads it later for the match label.
  gm.isChinese = true;
  loadData(gm);
  if (GameObject* wheel = gm.turnTableBtn.get()) {
    Transform& t = wheel->transform();
    // One round takes 0.6 + 0.75 + 0.15 = 1.5 s and finishes at scale 1, and -1 repeats it without
    // end. The button itself is the sequence's target, which ties the endless loop to the button's
    // life.
    gm.sequence = Tweens::NewSequence(wheel)
                      .Append(Tweens::Scale(t, 0.8f, 0.6f))
                      .Append(Tweens::Scale(t, 1.05f, 0.75f))
                      .Append(Tweens::Scale(t, 1.0f, 0.15f))
                      .SetLoops(-1);
  }
  // Adding nothing leaves a normal amount as it is but runs the whole star path: clamp at 0, save,
  // label pulse and the free spin check. It must follow loadData, or the controller's starting
  // value would be saved over the stored stars.
  gm.addStar(0);
  gm.ports.meta->updateShop();
  if (CreamDispenser* dispenser = gm.dispenerScript.get()) dispenser->init();
  gm.ports.ads->BindController(gm);
  // Ticks ten times a second for the controller's whole life; playPourHaptic itself stays quiet
  // unless a pour is on and the level has started.
  gm.InvokeRepeating([this, &gm] { playPourHaptic(gm); }, 0.1f, 0.1f);
}

// Works in stages that build on each other: first-run defaults and test groups, then level number
// and balances, then the seeded draws, and last the cone, target model, scoring data and pictures
// that depend on those draws.
void LevelFlow::loadData(gameManager& gm) {
  using namespace progress;
  // Checked before anything is stored: the code below draws from and indexes levelData, which
  // needs at least one entry, and dereferences the shapes.
  if (!gm._levelConfig || gm._levelConfig->levelData.empty() || !gm._iceCreamConfig) {
    Log::Error("gameManager: no designed levels or no shapes; the level does not load");
    return;
  }
  // These defaults are written once. Haptics count as on while their key exists, so storing it on
  // each start would undo a player's choice to switch them off.
  if (!Exists(kFirstTime)) {
    gm.ports.ads->MarkFirstSession();
    Store().SaveString(kFirstTime, "done");
    Store().SaveString(kHaptic, "on");
    Store().SaveIntList(kUnlockedCones, {0});
  }
  if (!Exists(kCohort)) {
    // The upper bound is exclusive, so the draw is 1 to 10 and one player in ten lands in
    // cohort_0. It comes before the level seeds the generator, so the group does not depend on the
    // level number.
    std::string cohort = Random::Range(1, 11) == 1 ? "cohort_0" : "cohort_1";
    gm.ports.analytics->ReportCohort(kCohort, cohort);
    Store().SaveString(kCohort, cohort);
  }
  if (!Exists(kCohort2)) {
    // 1 and 2 out of 1 to 10 give cohort_2, two players in ten. This group is drawn apart from the
    // first, so the two can combine freely.
    std::string cohort = Random::Range(1, 11) < 3 ? "cohort_2" : "cohort_3";
    gm.ports.analytics->ReportCohort(kCohort2, cohort);
    Store().SaveString(kCohort2, cohort);
  }
  // Read back from the store, so a group drawn on an earlier start applies again. Besides hiding
  // the gem labels and the cone shop, isOldConfig makes the cone a seeded draw instead of the
  // equipped one.
  if (TextIfExists(kCohort) == "cohort_0") {
    gm.isOldConfig = true;
    for (auto& label : gm.gemLabel)
      if (Label* l = label.get()) l->gameObject()->SetActive(false);
    scene::SetActive(scene::Parent(gm.coneShopAlert.get()), false);
  }

  ShowHapticSetting(gm, Exists(kHaptic));

  if (!Exists(kRatingGiven)) {
    // A negative stored count is taken as 0. Starts 1 to 4 are saved; the fifth deletes the key,
    // so the next count begins at 1 again.
    std::int32_t starts = std::max(0, IntOr(kSessionCount, 0)) + 1;
    if (starts < kRatingPromptStarts) {
      Store().SaveInt(kSessionCount, starts);
    } else {
      Store().Delete(kSessionCount);
      scene::SetActive(gm.ratingPanel.get(), false);
    }
  }

  gm.ports.archive->CheckDate();

  gm.level = ChooseLevel(gm);
  gm.tempLevel = gm.level;
  gm.ports.analytics->ReportLevelEntry(gm.level);
  if (Label* label = gm.levelLabel.get()) label->SetText(LevelPrefix(gm) + std::to_string(gm.level));

  // The balances go straight to their labels, without the save, haptic and pulse that a change of
  // currency brings, since nothing has changed yet.
  gm.star = AmountOr0(kStar);
  gm.money = AmountOr0(kMoney);
  gm.gem = AmountOr0(kGem);
  if (Label* l = gm.starLabel.get()) l->SetText(calcUtils::FormatNumber(gm.star));
  if (Label* l = gm.moneyLabel.get()) l->SetText(calcUtils::FormatNumber(gm.money));
  for (auto& label : gm.gemLabel)
    if (Label* l = label.get()) l->SetText(calcUtils::FormatNumber(gm.gem));

  scene::SetActive(gm.coneShopAlert.get(), gm.ports.meta->canBuyAnyCone());
  // startGame fades out whichever of these two tutorials is showing at the first pour.
  if (gm.level == 11) scene::SetActive(scene::At(gm.tutorial, 1), true);
  if (gm.level == 1) scene::SetActive(scene::At(gm.tutorial, 0), true);

  // Levels count from 1 and the lists from 0, so level 7 uses index 6. For a level past the
  // designed ones this index is out of range until DrawProceduralLevel replaces it.
  gm.levelId = gm.level - 1;
  // The level number seeds everything drawn for the level (which designed level, its
  // flavours, the test group's cone), so a level always plays the same; the rest of the
  // game's draws continue as if these never happened.
  const Random::State saved = Random::state();
  Random::InitState(static_cast<std::uint32_t>(gm.level));
  // The order of draws is part of what a level is: designed level, then one draw per tap, then the
  // cone. Adding, dropping or moving a draw would change how existing level numbers play.
  DrawProceduralLevel(gm);
  if (!gm.isOldConfig) {
    gm.equippedCone = gm.coneID = StoredEquippedCone(gm);
  } else if (gm.level >= 3) {
    // Levels 1 and 2 of this group make no draw and keep the coneID the controller came with.
    gm.coneID = Random::Range(0, static_cast<int>(gm.cones.size()));
  }
  Random::SetState(saved);

  const levelData& data = gm._levelConfig->levelData[static_cast<std::size_t>(gm.levelId)];
  gm.Targets = data.flavorTargets;
  // Exactly one cone stands on the counter.
  for (std::size_t i = 0; i < gm.cones.size(); ++i)
    scene::SetActive(gm.cones[i].get(), static_cast<int>(i) == gm.coneID);
  // Needs coneID and levelId in their final state, since both choose what is copied into the
  // studio.
  PlaceTargetStudio(gm);
  // An image left transparent in the scene would hide the picture RenderTargetPictures assigns
  // below.
  if (Image* img = gm.matchTargetImg.get()) img->color.a = 1;
  if (Image* img = gm.targetImg.get()) img->color.a = 1;
  // The sum of the targets is what fills the progress bar: 30, 0 and 50 add 80, so with maxXp
  // starting at 0, 40 poured fills half of it.
  gm.maxXp += std::accumulate(data.flavorTargets->begin(), data.flavorTargets->end(), 0);
  // One counter per target, in the same order, because MatchPercentage compares the two lists
  // index by index.
  gm.curTargets.assign(data.flavorTargets->size(), 0);
  const auto& shapes = gm._iceCreamConfig->iceCreamData;
  if (data.iceCreamType < 0 || static_cast<std::size_t>(data.iceCreamType) >= shapes.size())
    Log::Error("levelConfig.levelData[" + std::to_string(gm.levelId) + "].iceCreamType: " +
               std::to_string(data.iceCreamType) + " is past the " + std::to_string(shapes.size()) + " shapes");
  else if (CreamDispenser* dispenser = gm.dispenerScript.get())
    if (CreamMachine* machine = dispenser->creamMachineScript.get())
      machine->stackRadii = shapes[static_cast<std::size_t>(data.iceCreamType)].stackRadii;
  // Recolouring must come before the render below, or the target pictures would show the designed
  // flavours instead of the drawn ones.
  if (gm.proceduralLvl)
    if (GameObject* model = targetModel_.get()) RecolourTarget(gm, *model);
  RenderTargetPictures(gm);
  gm.ports.archive->populateGallery();
  DressShop(gm);
}

// A positive test level wins over the store and skips the range check. Without a stored level the
// answer is 1, and a refused number is left in the store as it stands.
int LevelFlow::ChooseLevel(gameManager& gm) {
  if (gm.testLvl > 0) return gm.testLvl;
  std::int32_t stored = progress::IntOr(progress::kLevel, 1);
  if (stored >= 1 && stored <= kMaxLevel) return stored;
  Log::Error("save store: \"level\" is " + std::to_string(stored) + ", outside 1 to " + std::to_string(kMaxLevel) +
             "; level 1 is played");
  return 1;
}

int LevelFlow::StoredEquippedCone(gameManager& gm) {
  std::int32_t cone = progress::IntOr(progress::kEquippedCone, 0);
  // The size is raised to at least 1 so that cone 0 passes without an error even in a scene with
  // no cones. With 8 cones, 0 to 7 pass and 8 is refused.
  if (cone >= 0 && static_cast<std::size_t>(cone) < std::max<std::size_t>(gm.cones.size(), 1)) return cone;
  Log::Error("save store: \"equippedCone\" is " + std::to_string(cone) + ", past the " +
             std::to_string(gm.cones.size()) + " cones; cone 0 is shown");
  return 0;
}

// With 40 designed levels, level 12 keeps index 11, while level 41 borrows a designed level from 0
// to 39 and gets new flavours. Unless proceduralLvl was already set, a designed level returns here
// without using up a draw.
void LevelFlow::DrawProceduralLevel(gameManager& gm) {
  const int designed = static_cast<int>(gm._levelConfig->levelData.size());
  if (gm.level > designed) {
    gm.proceduralLvl = true;
    gm.levelId = Random::Range(0, designed);
  }
  if (!gm.proceduralLvl) return;
  // A partial Fisher–Yates shuffle: the taps get distinct flavours.
  const CreamDispenser* dispenser = gm.dispenerScript.get();
  // Without a dispenser or its flavour list the count is 0, the list stays empty and no tap is
  // filled.
  const int flavours =
      dispenser && dispenser->_flavorConfig ? static_cast<int>(dispenser->_flavorConfig->flavorData.size()) : 0;
  std::vector<int> list(static_cast<std::size_t>(flavours));
  std::iota(list.begin(), list.end(), 0);
  const int taps = static_cast<int>(gm.proceduralFlavors.size());
  if (taps > flavours)
    Log::Error("gameManager.proceduralFlavors: " + std::to_string(taps) + " taps to fill from " +
               std::to_string(flavours) + " flavours; the taps past them keep their flavour");
  // Each tap draws from the part of the list not yet used. With flavours 0 to 3 and two taps,
  // drawing index 2 gives flavour 2 and leaves 2, 1, 0, 3; drawing index 2 again gives flavour 0.
  // Stopping at the smaller count keeps the range from becoming empty.
  for (int k = 0; k < std::min(taps, flavours); ++k) {
    auto idx = static_cast<std::size_t>(Random::Range(k, flavours));
    auto at = static_cast<std::size_t>(k);
    gm.proceduralFlavors[at] = list[idx];
    // Completes the swap, with the tap's own entry holding the drawn value in place of a
    // temporary.
    list[idx] = list[at];
    list[at] = gm.proceduralFlavors[at];
  }
}

void LevelFlow::PlaceTargetStudio(gameManager& gm) {
  // The cone is placed first, so it stands in the studio even when the model is missing.
  PlaceStudioCone(gm);
  GameObject* model = scene::At(gm.iceCreams, static_cast<std::size_t>(gm.levelId));
  if (!model) {
    Log::Error("gameManager.iceCreams: no target model for level " + std::to_string(gm.levelId + 1) + " (" +
               std::to_string(gm.iceCreams.size()) + " models); the target picture is empty");
    return;
  }
  // The copy is kept in targetModel_ so that RecolourTarget can reach it; while that is null, the
  // recolouring is skipped.
  targetModel_ = Instantiate(model, Vector3(-kStudioOffsetX, 0, 0), Quaternion::identity());
  if (GameObject* copy = targetModel_.get()) copy->SetActive(true);  // templates are kept inactive
}

// Does not remove an earlier copy: goHome destroys the old one before calling this for a newly
// equipped cone.
void LevelFlow::PlaceStudioCone(gameManager& gm) {
  GameObject* shown = scene::At(gm.cones, static_cast<std::size_t>(gm.coneID));
  GameObject* prefab = scene::At(gm.conePrefabs, static_cast<std::size_t>(gm.coneID));
  if (!shown || !prefab) return;
  const Transform& at = shown->transform();
  // Keeps the counter cone's rotation and moves it by the same 200 units as the target model, so
  // the two line up as they do on the counter: a cone at x = 1.5 is copied to x = -198.5.
  gm._objShowPrefab = Instantiate(prefab, at.position() - Vector3(kStudioOffsetX, 0, 0), at.rotation());
  if (GameObject* copy = gm._objShowPrefab.get()) copy->SetActive(true);
}

// Finds the parts to change by colour: a part showing the designed flavour of tap k takes the
// flavour drawn for tap k, and a part matching no designed flavour keeps its colour.
void LevelFlow::RecolourTarget(gameManager& gm, GameObject& model) {
  const CreamDispenser* dispenser = gm.dispenerScript.get();
  if (!dispenser || !dispenser->_flavorConfig) return;
  const std::vector<flavorData>& flavours = dispenser->_flavorConfig->flavorData;
  const std::vector<int>& designed = gm._levelConfig->levelData[static_cast<std::size_t>(gm.levelId)].flavors;
  // Does no range check, so the designed and the drawn flavour numbers must all lie inside
  // flavorData.
  auto cream = [&](int flavour) { return flavours[static_cast<std::size_t>(flavour)].creamColor; };
  struct Recolour {
    MeshRenderer* renderer;
    const char* property;
    Color color;
  };
  // Every comparison reads the colours as the model has them; the changes come after,
  // so swapping two flavours does not chain (A to B, then that B back to A).
  std::vector<Recolour> changes;
  // Taps pair up by index, so those beyond the shorter list have no counterpart and are left out.
  const std::size_t taps = std::min(gm.proceduralFlavors.size(), designed.size());
  for (MeshRenderer* renderer : model.GetComponentsInChildren<MeshRenderer>(true)) {
    MaterialPtr material = renderer->material();
    if (!material) continue;
    for (std::size_t k = 0; k < taps; ++k) {
      // Colours are compared as hex text, so a difference too small to alter the text still counts
      // as a match.
      const std::string was = cream(designed[k]).ToHex();
      const Color now = cream(gm.proceduralFlavors[k]);
      // The two colours of such a material are tested separately, so one may change while the
      // other stays.
      if (material->HasProperty("_Color1")) {
        if (material->GetColor("_Color1").ToHex() == was) changes.push_back({renderer, "_Color1", now});
        if (material->GetColor("_Color2").ToHex() == was) changes.push_back({renderer, "_Color2", now});
      } else if (material->color().ToHex() == was) {
        changes.push_back({renderer, "_Color", now});
      }
    }
  }
  for (const Recolour& change : changes) change.renderer->material()->SetColor(change.property, change.color);
}

// The stored number counts the upgrades bought, and they appear in list order: with 6 elements and
// 2 bought, elements 0 and 1 are switched on.
void LevelFlow::DressShop(gameManager& gm) {
  const int bought = progress::IntOr(progress::kBg, 0);
  const int dressing = static_cast<int>(gm.bgElements.size());
  // The button is offered while something is left to buy: of 6 elements, 5 bought still shows it
  // and 6 does not. A missing key shows it whatever the number of elements.
  if (!progress::Exists(progress::kBg) || bought <= dressing - 1) {
    if (GameObject* button = gm.shopUpgradeBtn.get()) {
      button->SetActive(true);
      if (Label* cost = scene::Get<Label>(scene::Child(button, 2)))
        cost->SetText(calcUtils::FormatNumber(gm.ports.meta->getShopUpgradeCost()));
    }
    gm.ports.meta->SetUpgradeBtn();
    gm.ports.meta->UpgradeBtnState();
  }
  if (bought < 0 || bought > dressing)
    Log::Error("save store: \"bg\" is " + std::to_string(bought) + ", outside 0 to the " + std::to_string(dressing) +
               " shop upgrades; the dressing shows " + std::to_string(std::clamp(bought, 0, dressing)));
  // The clamp keeps the index inside bgElements when the stored number is out of range. Elements
  // not yet bought are not touched, so they keep the state the scene gave them.
  for (int i = 0; i < std::clamp(bought, 0, dressing); ++i)
    scene::SetActive(gm.bgElements[static_cast<std::size_t>(i)].get(), true);
}

}  // namespace ss
