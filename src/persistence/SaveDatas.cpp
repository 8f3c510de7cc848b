/*
 * Strands are gathered in curMeshData and filed under a level in DicMeshDatas when the recording
 * stops.
 */
#include "persistence/SaveDatas.h"

#include "platform/log/Log.h"

namespace ss::Data {

void GameData::Init() { DicMeshDatas.clear(); }

// Starting again discards strands gathered but not yet filed.
void GameData::RecordMeshData() { curMeshData.emplace(); }

void GameData::RecordMeshData(Color color1, Color color2, const std::vector<ss::Vector3>& vectors) {
  // Appending before a recording started starts one rather than failing.
  if (!curMeshData) curMeshData.emplace();
  MeshData data;
  data.RenderColor1 = color1.ToHex();
  data.RenderColor2 = color2.ToHex();
  data.Particles.reserve(vectors.size());
  for (const auto& v : vectors) data.Particles.emplace_back(v.x, v.y, v.z);
  curMeshData->push_back(std::move(data));
}

void GameData::StopRecordMeshData(std::int32_t level) {
  // Replaces the level's earlier entry with a copy; curMeshData keeps its strands until cleared or
  // restarted. With no recording, an empty entry is filed, which GetMeshData finds without
  // logging.
  DicMeshDatas[level] = curMeshData ? *curMeshData : std::vector<MeshData>{};
}

void GameData::ClearMeshData() {
  if (curMeshData) curMeshData->clear();
}

const std::vector<GameData::MeshData>* GameData::GetMeshData(std::int32_t level) const {
  auto it = DicMeshDatas.find(level);
  if (it == DicMeshDatas.end()) {
    Log::Error("can't find data " + std::to_string(level));
    return nullptr;
  }
  // Points into DicMeshDatas, so it must not be used after Init().
  return &it->second;
}

}  // namespace ss::Data
