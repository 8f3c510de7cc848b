/*
 * Passes saves and strand lookups to the tree held by binaryFile, turning stored strands back into
 * colours and vectors for the caller's callback.
 */
#include "persistence/DataController.h"

namespace ss {

DataController::DataController() : saveDatas(&binaryFile.SaveDatas()) {}

void DataController::Save() { binaryFile.SaveData(); }

void DataController::StartRecordMeshData() {}

void DataController::SaveMeshData(Color color1, Color color2, const std::vector<Vector3>& list) {
  (void)color1;
  (void)color2;
  (void)list;
}

void DataController::StopRecordMeshData(int level) { (void)level; }

void DataController::GetMeshData(int level, const MeshDataCallback& callBack) {
  const auto* strands = saveDatas->gameData.GetMeshData(level);
  if (!strands) return;
  std::vector<Vector3> positions;
  for (const auto& strand : *strands) {
    Color color1 = Color::FromHex(strand.RenderColor1).value_or(Color::white());
    Color color2 = Color::FromHex(strand.RenderColor2).value_or(Color::white());
    // One buffer serves every strand, so a reference to it kept after the callback returns would
    // see the next strand's points.
    positions.clear();
    positions.reserve(strand.Particles.size());
    for (const auto& p : strand.Particles) positions.emplace_back(p.x, p.y, p.z);
    if (callBack) callBack(color1, color2, positions);
  }
}

}  // namespace ss
