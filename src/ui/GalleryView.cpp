/*
 * Switches the screen from the home and level panels to the gallery panel, then rebuilds one saved
 * creation out of copies of the scene's templates. The record read from the archive steers it:
 * creamID picks the model, decorationID the topping, coneID the cone, and the three colours
 * repaint a procedural cream. A missing model or decoration is logged and left out, while an
 * unreadable record ends the routine early. The copies are handed to GalleryView on the panel, and
 * the decoration panel opens after a wait.
 */
#include "ui/GalleryView.h"

#include <array>
#include <string>

#include "core/CreamDispenser.h"
#include "core/gameManager.h"
#include "flow/SceneObjects.h"
#include "persistence/GalleryRecolour.h"
#include "persistence/GameArchive.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshFilter.h"

namespace ss {

namespace {

// ShowHideTutorial2(false): the triple-reward hint goes.
void HideTutorial2(gameManager& gm) { scene::SetActive(scene::At(gm.tutorial, 2), false); }

// A copy of a template at the origin with no rotation, shown.
GameObject* ShownCopy(GameObject* original) {
  GameObject* copy = Instantiate(original, Vector3::zero(), Quaternion::identity());
  if (copy) copy->SetActive(true);
  return copy;
}

}  // namespace

Routine showGalleryItem(gameManager& gm, int id) {
  scene::SetActive(gm.menuPanel.get(), false);
  scene::SetActive(gm.matchPanel.get(), false);
  HideTutorial2(gm);
  scene::SetActive(gm.gamePanel.get(), false);
  scene::SetActive(gm.framePanel.get(), false);
  scene::SetActive(gm.galleryPanel.get(), false);
  scene::SetActive(gm.galleryDecorationPanel.get(), true);
  // The cones all go first, so that a cone left on by a level does not stand beside the recorded
  // one switched on below.
  for (const Ref<GameObject>& cone : gm.cones) scene::SetActive(cone.get(), false);
  if (CreamDispenser* dispenser = gm.dispenerScript.get()) scene::SetActive(dispenser->creamTap.get(), false);
  // The scene has one celebration: the uniform choice among one.
  scene::SetActive(gm.decorateFx.get(), true);

  GameArchive* archive = GameArchive::Of(gm);
  const std::optional<GalleryRecord> entry = archive ? archive->gallery().Read(id) : std::nullopt;
  if (!entry) {
    Log::Error("gallery: entry " + std::to_string(id) + " cannot be read; nothing is shown");
    // Leaves before the wait, so decorationPanel is not opened for an unreadable entry.
    co_return;
  }
  auto* view = scene::Get<GalleryView>(gm.galleryDecorationPanel.get());

  GameObject* model = scene::At(gm.iceCreams, static_cast<std::size_t>(entry->creamID));
  GameObject* copy = model ? ShownCopy(model) : nullptr;
  if (copy) {
    // The templates wait in the studio's layer; the copy stands on the counter with the
    // cream, where the screen's camera sees it.
    copy->SetLayerRecursively(CreamDispenser::kStrandLayer);
    // Its cream takes the decoration's rays, as the poured cream does.
    for (MeshFilter* filter : copy->GetComponentsInChildren<MeshFilter>(true))
      if (!filter->gameObject()->GetComponent<MeshCollider>()) filter->gameObject()->AddComponent<MeshCollider>();
  } else {
    Log::Error("galleryData_" + std::to_string(id) + " creamID " + std::to_string(entry->creamID) +
               ": no such level model (" + std::to_string(gm.iceCreams.size()) + "); the cone is shown alone");
  }
  GameObject* topping = scene::At(gm.decorations, static_cast<std::size_t>(entry->decorationID));
  GameObject* decoration = topping ? ShownCopy(topping) : nullptr;
  if (!decoration)
    Log::Warning("galleryData_" + std::to_string(id) + " decorationID " + std::to_string(entry->decorationID) +
                 ": no such decoration (" + std::to_string(gm.decorations.size()) + "); shown without it");
  // Cones are scene objects switched on in place, not copied; a record without coneID leaves them
  // hidden.
  if (entry->coneID) scene::SetActive(scene::At(gm.cones, static_cast<std::size_t>(*entry->coneID)), true);
  if (view) {
    view->model = copy;
    view->decoration = decoration;
  }

  if (entry->procedural && copy) {
    const CreamDispenser* dispenser = gm.dispenerScript.get();
    const levelConfig* levels = gm._levelConfig.get();
    // creamID also indexes levelData, whose length is checked separately from iceCreams; a
    // negative id becomes a huge index in this cast and fails the size test too.
    const auto m = static_cast<std::size_t>(entry->creamID);
    if (dispenser && dispenser->_flavorConfig && levels && m < levels->levelData.size())
      GalleryRecolour::Apply(*copy, levels->levelData[m].flavors, {entry->color1, entry->color2, entry->color3},
                             *dispenser->_flavorConfig);
  }

  // The wait is game time, so a paused game holds the decoration panel back.
  co_await WaitForSeconds(1);
  scene::SetActive(gm.decorationPanel.get(), true);
}

}  // namespace ss
