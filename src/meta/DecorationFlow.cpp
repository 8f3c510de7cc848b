#include "meta/DecorationFlow.h"

#include <string>

#include "core/CreamDispenser.h"
#include "core/gameManager.h"
#include "flow/LevelFlow.h"
#include "flow/SceneObjects.h"
#include "meta/decoration.h"
#include "persistence/GameArchive.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/ui/Image.h"

namespace ss {

int DecorationFlow::DesignedLevelOf(int level, int designedCount) {
  if (designedCount <= 0) return -1;
  if (level >= 1 && level <= designedCount) return level - 1;
  // The level's start seeds the generator with the level number and draws the designed
  // level first (LevelFlow::DrawProceduralLevel).
  const Random::State saved = Random::state();
  Random::InitState(static_cast<std::uint32_t>(level));
  const int drawn = Random::Range(0, designedCount);
  Random::SetState(saved);
  return drawn;
}

const std::vector<Ref<GameObject>>* DecorationFlow::DecorationsOf(const gameManager& gm, int levelId) {
  const levelConfig* levels = gm._levelConfig.get();
  const iceCreamConfig* shapes = gm._iceCreamConfig.get();
  if (!levels || !shapes || levelId < 0 || static_cast<std::size_t>(levelId) >= levels->levelData.size()) {
    Log::Error("decoration: no designed level " + std::to_string(levelId + 1) + "; nothing to decorate with");
    return nullptr;
  }
  const int shape = levels->levelData[static_cast<std::size_t>(levelId)].iceCreamType;
  if (shape < 0 || static_cast<std::size_t>(shape) >= shapes->iceCreamData.size()) {
    Log::Error("levelConfig.levelData[" + std::to_string(levelId) + "].iceCreamType: " + std::to_string(shape) +
               " is past the " + std::to_string(shapes->iceCreamData.size()) + " shapes; nothing to decorate with");
    return nullptr;
  }
  return &shapes->iceCreamData[static_cast<std::size_t>(shape)].decorations;
}

GameObject* DecorationFlow::PlaceDecoration(gameManager& gm, const std::vector<Ref<GameObject>>& templates,
                                            GameObject** chosen) {
  if (templates.empty()) {
    Log::Warning("decoration: the shape lists no decorations; the ice cream stays as it is");
    return nullptr;
  }
  GameObject* original = templates[static_cast<std::size_t>(Random::Range(0, static_cast<int>(templates.size())))].get();
  if (chosen) *chosen = original;
  GameObject* copy = original ? Instantiate(original, Vector3::zero(), Quaternion::identity()) : nullptr;
  if (!copy) return nullptr;
  copy->SetActive(true);
  gm.spawnedDecoration = copy;
  return copy;
}

void DecorationFlow::ShowDecorationScreen(gameManager& gm) {
  scene::SetActive(gm.gamePanel.get(), true);
  scene::SetActive(gm.framePanel.get(), false);
  if (Image* target = gm.targetImg.get()) scene::SetActive(scene::Parent(target->gameObject()), false);
  if (CreamDispenser* dispenser = gm.dispenerScript.get(); dispenser && !dispenser->tapBtns.empty())
    scene::SetActive(scene::Parent(scene::Parent(dispenser->tapBtns[0].get())), false);
  // The scene has one celebration: the uniform choice among one.
  scene::SetActive(gm.decorateFx.get(), true);
}

// --- the level's end ----------------------------------------------------------------------

void DecorationFlow::decorateIceCream(gameManager& gm) {
  if (decorating_) return;
  // The level pays once: a reward already chosen (a collect press, a triple video that
  // succeeded) leaves no decoration to pay for, and once this one starts no later choice
  // pays on top of it.
  std::shared_ptr<LevelFlowPort> flow = gm.flow;
  if (auto* level = dynamic_cast<LevelFlow*>(flow.get()); level && !level->ClaimFinishing()) return;
  decorating_ = true;
  gm.StartCoroutine(LevelEndDecoration(gm, std::move(flow)));
}

Routine DecorationFlow::LevelEndDecoration(gameManager& gm, std::shared_ptr<LevelFlowPort> flow) {
  auto* level = dynamic_cast<LevelFlow*>(flow.get());
  gm.tripleMoney = true;
  scene::SetActive(gm.matchPanel.get(), false);
  if (level)
    level->ShowHideTutorial2(gm, false);
  else
    scene::SetActive(scene::At(gm.tutorial, 2), false);
  ShowDecorationScreen(gm);

  GameObject* chosen = nullptr;
  GameObject* placed = nullptr;
  if (const auto* templates = DecorationsOf(gm, gm.levelId)) placed = PlaceDecoration(gm, *templates, &chosen);
  co_await WaitForSeconds(decoration::SettleSeconds(placed ? placed->transform().childCount() : 0));

  // The template's place in the controller's list is the id the gallery keeps.
  int id = -1;
  for (std::size_t i = 0; chosen && i < gm.decorations.size(); ++i)
    if (gm.decorations[i].get() == chosen) {
      id = static_cast<int>(i);
      break;
    }
  if (id >= 0)
    gm.ports.archive->TakeScreenShot(id);
  else if (chosen)
    Log::Warning("decoration: '" + chosen->name() + "' is not among the controller's decorations; no gallery entry");
  if (level) gm.StartCoroutine(level->levelFinishAnimation(gm));
}

// --- the album --------------------------------------------------------------------------

void DecorationFlow::DecorateCreation(gameManager& gm, int level) {
  if (decorating_) return;
  decorating_ = true;
  gm.StartCoroutine(AlbumDecoration(gm, level));
}

Routine DecorationFlow::AlbumDecoration(gameManager& gm, int level) {
  if (Camera* photo = gm.photoCam.get()) photo->gameObject()->SetActive(true);
  scene::SetActive(gm.photoPanel.get(), false);
  // The album's window and the home screen's buttons go with the list: the creation is
  // decorated in full view.
  scene::SetActive(gm.objPhotoPanel.get(), false);
  scene::SetActive(gm.menuPanel.get(), false);
  ShowDecorationScreen(gm);
  // The level's own cone stays; the creation stands on it, rebuilt under the dispenser.
  gm.ports.archive->LoadAllSkinData(level);
  co_await WaitForSeconds(1);

  const int designed = gm._levelConfig ? static_cast<int>(gm._levelConfig->levelData.size()) : 0;
  GameObject* placed = nullptr;
  if (const auto* templates = DecorationsOf(gm, DesignedLevelOf(level, designed)))
    placed = PlaceDecoration(gm, *templates);
  co_await WaitForSeconds(decoration::SettleSeconds(placed ? placed->transform().childCount() : 0));

  if (GameArchive* archive = GameArchive::Of(gm)) archive->StoreDecoratedPicture(level);
  SceneManager::LoadScene("game");
  if (gm.ports.publisher->Present())
    if (GameObject* mini = gm.miniVideo.get()) {
      gm.ports.publisher->OpenAd("mini_video", mini, true);
      mini->SetActive(true);
    }
}

}  // namespace ss
