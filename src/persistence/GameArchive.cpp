#include "persistence/GameArchive.h"

#include "core/CreamDispenser.h"
#include "core/CreamRenderer.h"
#include "core/gameManager.h"
#include "persistence/CreationPictures.h"
#include "persistence/SaveKeys.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "skin/CreamSkin.h"

namespace ss {

GameArchive::GameArchive(gameManager& gm, SaveStore& store)
    : gm_(&gm), archive_(store), gallery_(store) {}

GameArchive* GameArchive::Of(gameManager& gm) { return dynamic_cast<GameArchive*>(gm.ports.archive.get()); }

CreamDispenser* GameArchive::Dispenser() {
  gameManager* gm = gm_.get();
  return gm ? gm->dispenerScript.get() : nullptr;
}

// --- start ------------------------------------------------------------------------------

void GameArchive::CheckDate() {
  gameManager* gm = gm_.get();
  const bool newDay = SaveKeys(archive_.store()).CheckDate();
  if (gm) gm->IsNewDay = newDay;
}

void GameArchive::LoadAllSaveData() {
  // A save a crash cut short is settled before anything of the archive is read.
  if (!repaired_) archive_.Repair();
  repaired_ = true;
  album_.LoadAllSaveData(archive_);
}

void GameArchive::InitPhotoPanel() {
  album_.ReadDecorateFlags(archive_);
  if (gameManager* gm = gm_.get(); gm && screens_) screens_->InitPhotoPanel(*gm, album_);
}

void GameArchive::populateGallery() {
  gallery_.Count();
  if (gameManager* gm = gm_.get(); gm && screens_) screens_->populateGallery(*gm, gallery_);
}

bool GameArchive::LoadHasDecorate(int level) { return archive_.LoadHasDecorate(level); }

// --- finish -----------------------------------------------------------------------------

TexturePtr GameArchive::TakePictures() {
  gameManager* gm = gm_.get();
  return CreationPictures::TakePictures(gm ? gm->matchTexture : nullptr);
}

void GameArchive::SaveAllSkinData() {
  gameManager* gm = gm_.get();
  CreamDispenser* dispenser = Dispenser();
  if (!gm || !dispenser) {
    Log::Error("creation archive: no dispenser in the scene; the creation is not stored");
    return;
  }
  // Written beside the previous creation and swapped in whole at the end, instead of
  // deleting the previous one first: a save cut short never costs the old creation.
  CreationArchive::Writer writer = archive_.BeginCreation(gm->level);
  Log::Info("===>SaveAllSkinData");
  CreamRenderer* renderer = dispenser->creamRenderer.get();
  const std::size_t skins = renderer ? renderer->creamSkins.size() : 0;
  bool whole = true;
  int strand = 0;
  for (std::size_t k = 0; k < skins; ++k) {
    Log::Info("===>for");
    CreamSkin* skin = renderer->creamSkins[k].get();
    MeshFilter* filter = skin ? skin->gameObject()->GetComponent<MeshFilter>() : nullptr;
    Log::Info("===>filter");
    const MeshPtr mesh = filter ? filter->sharedMesh() : nullptr;
    // A pour stopped as soon as it began (the before-level props offer does that to the
    // level's first press) leaves a strand of fewer than two particles, which never shows
    // anything: the creation as shown is whole without it, so it is left out rather than
    // costing the level its place in the album.
    if (!mesh && skin && skin->particles.size() < 2) continue;
    // A strand with cream but no shown mesh ends the save: the strands before it stay,
    // with no picture and no flag, so the level does not reach the album.
    if (!mesh) {
      whole = false;
      break;
    }
    Log::Info("===>return");
    writer.SaveMesh(*mesh, strand);
    Log::Info("===>SaveMesh");
    const MeshRenderer* meshRenderer = skin->gameObject()->GetComponent<MeshRenderer>();
    const MaterialPtr material = meshRenderer ? meshRenderer->sharedMaterial() : nullptr;
    writer.SaveColor(material ? material->GetColor("_Color1") : Color(0, 0, 0, 0), strand, 1);
    writer.SaveColor(material ? material->GetColor("_Color2") : Color(0, 0, 0, 0), strand, 2);
    Log::Info("===>SaveColor");
    ++strand;
  }
  if (whole) {
    writer.SavePic(*TakePictures());
    writer.SaveHasDecorate(false);
  }
  writer.Commit();
}

// --- decorating -------------------------------------------------------------------------

void GameArchive::LoadAllSkinData(int level) {
  CreamDispenser* dispenser = Dispenser();
  if (!dispenser || !dispenser->flavorMat || !dispenser->creamStrandPrefab) {
    Log::Error("creation archive: the dispenser lacks its strand template or flavour material; level " +
               std::to_string(level) + " is not rebuilt");
    return;
  }
  archive_.LoadMesh(level, [&](MeshPtr mesh, int k) {
    const std::optional<Color> c1 = archive_.LoadColor(level, 1, k);
    const std::optional<Color> c2 = c1 ? archive_.LoadColor(level, 2, k) : std::nullopt;
    if (!c1 || !c2) {
      Log::Error("creation archive: the rebuild of level " + std::to_string(level) + " stops at strand " +
                 std::to_string(k));
      return false;
    }
    dispenser->curFlavorMat = std::make_shared<Material>(*dispenser->flavorMat);
    dispenser->curFlavorMat->SetColor("_Color1", *c1);
    dispenser->curFlavorMat->SetColor("_Color2", *c2);
    Transform& at = dispenser->transform();
    GameObject* obj = Instantiate(dispenser->creamStrandPrefab.get(), at.position(), Quaternion::identity(), &at);
    if (!obj) return false;
    obj->SetLayerRecursively(CreamDispenser::kStrandLayer);
    // Switched off, the skin never rebuilds: the stored mesh is what it shows. It joins
    // no renderer list and has no particles.
    if (auto* skin = obj->GetComponent<CreamSkin>()) {
      skin->SetEnabled(false);
      skin->radius = dispenser->thickness;
    }
    if (auto* r = obj->GetComponent<MeshRenderer>()) r->SetSharedMaterial(dispenser->curFlavorMat);
    if (auto* filter = obj->GetComponent<MeshFilter>()) filter->SetSharedMesh(std::move(mesh));
    obj->SetActive(true);
    return true;
  });
}

void GameArchive::TakeScreenShot(int decorationID) {
  gameManager* gm = gm_.get();
  if (!gm) return;
  if (gallery_.FirstFree() < 0) {
    Log::Info("gallery: all " + std::to_string(GalleryIndex::kMaxEntries) + " entries are taken; no picture is taken");
    return;
  }
  Camera* camera = gm->galleryCam.get();
  TexturePtr picture = camera ? CreationPictures::RenderOnce(*camera) : nullptr;
  if (!picture) {
    Log::Error("gameManager.galleryCam: no gallery camera; the entry keeps a blank picture");
    picture = std::make_shared<Texture2D>(CreationPictures::kSide, CreationPictures::kSide, Color(1, 1, 1, 1));
  }
  GalleryRecord record;
  record.creamID = gm->levelId;
  record.decorationID = decorationID;
  for (std::size_t i = 0; i < gm->cones.size(); ++i)
    if (GameObject* cone = gm->cones[i].get(); cone && cone->activeSelf()) record.coneID = static_cast<int>(i);
  if (gm->proceduralLvl) {
    record.procedural = true;
    auto drawn = [&](std::size_t j) { return j < gm->proceduralFlavors.size() ? gm->proceduralFlavors[j] : 0; };
    record.color1 = drawn(0);
    record.color2 = drawn(1);
    record.color3 = drawn(2);
  }
  gallery_.Add(record, *picture);
}

void GameArchive::ManualDecorate(int level, Ref<Button> btn) {
  gameManager* gm = gm_.get();
  if (!gm) return;
  Log::Info("album: the creation of level " + std::to_string(level) + " asks for its decoration video");
  Ref<gameManager> manager = gm;
  gm->ports.ads->OpenRewarded("skin_tpql", [manager, level, btn](bool success) {
    gameManager* m = manager.get();
    if (!success || !m) return;
    if (Button* b = btn.get()) b->gameObject()->SetActive(false);
    m->ports.decoration->DecorateCreation(*m, level);
  });
}

bool GameArchive::StoreDecoratedPicture(int level) {
  gameManager* gm = gm_.get();
  TexturePtr picture = gm ? CreationPictures::TakePictures(gm->photoTexture) : nullptr;
  if (!picture) {
    Log::Error("gameManager.photoTexture: no album picture; the creation of level " + std::to_string(level) +
               " keeps its picture and stays undecorated");
    return false;
  }
  // The picture first: a creation marked decorated always shows its decorated picture.
  if (!archive_.SavePic(level, *picture)) return false;
  return archive_.SaveHasDecorate(level, true);
}

}  // namespace ss
