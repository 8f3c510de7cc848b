// The controller's and the dispenser's side of mesh recording: they speak to whatever
// recorder the scene wiring installed and do nothing when there is none.
#include "core/CreamDispenser.h"
#include "core/gameManager.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/MeshRenderer.h"
#include "skin/CreamSkin.h"

namespace ss {

// Tries the factory again on each call while dataController is null, so a factory wired late still
// gets used. The pointer is borrowed: dataController keeps ownership.
MeshRecorder* gameManager::DataController() {
  if (!dataController && makeDataController) dataController = makeDataController();
  if (!dataController && !warnedNoRecorder_) {
    warnedNoRecorder_ = true;
    Log::Warning("gameManager: no mesh recorder is wired; strands are not recorded");
  }
  return dataController.get();
}

void gameManager::SaveSkin(Color color1, Color color2, const std::vector<Vector3>& vectors) {
  if (MeshRecorder* recorder = DataController()) recorder->SaveMeshData(color1, color2, vectors);
}

void gameManager::SaveMeshData(Color color1, Color color2, std::vector<Vector3> vectors) {
  // Everything the coroutine needs comes in as a parameter, because parameters are copied into its
  // frame, while captures would die with this lambda when SaveMeshData returns, before the wait is
  // over.
  auto later = [](gameManager* self, Color c1, Color c2, std::vector<Vector3> list) -> Routine {
    co_await WaitForSeconds(0.2);
    // Looked up after the wait, so the strand goes to the recorder in place at that moment.
    if (MeshRecorder* recorder = self->DataController()) recorder->SaveMeshData(c1, c2, list);
  };
  StartCoroutine(later(this, color1, color2, std::move(vectors)));
}

void gameManager::GetMeshData(const MeshDataCallback& callback) {
  if (MeshRecorder* recorder = DataController()) recorder->GetMeshData(level, callback);
}

void CreamDispenser::SaveSkin() {
  gameManager* gm = Controller();
  CreamSkin* skin = curCreamSkin.get();
  if (!gm || !skin) return;
  // The points are passed by value, so changes to the strand during the delay do not reach the
  // recording.
  gm->SaveMeshData(color1, color2, skin->particles);
}

void CreamDispenser::ManualCreate() {
  gameManager* gm = Controller();
  if (!gm) return;
  gm->GetMeshData([this](Color c1, Color c2, const std::vector<Vector3>&) {
    if (!flavorMat || !creamStrandPrefab) return;
    // A fresh copy for each strand, since setting colours on the shared flavorMat would recolour
    // the others too.
    curFlavorMat = std::make_shared<Material>(*flavorMat);
    curFlavorMat->SetColor("_Color1", c1);
    curFlavorMat->SetColor("_Color2", c2);
    GameObject* obj =
        Instantiate(creamStrandPrefab.get(), transform().position(), Quaternion::identity(), &transform());
    if (!obj) return;
    obj->SetLayerRecursively(kStrandLayer);
    if (auto* r = obj->GetComponent<MeshRenderer>()) r->SetSharedMaterial(curFlavorMat);
    if (auto* skin = obj->GetComponent<CreamSkin>()) skin->radius = thickness;
    // The saved-strand list exists from the start here, so appending never meets a
    // missing list.
    _currentSaveStrand = std::make_shared<CreamStrand>();
    // The list and _currentSaveStrand share one object, so points added through either show in
    // both.
    saveStrands.push_back(_currentSaveStrand);
    // Comes last, so a strand made from an inactive prefab has its layer, material and radius
    // before it first runs.
    obj->SetActive(true);
  });
}

}  // namespace ss
