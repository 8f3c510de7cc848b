#pragma once
// The record tree of the data file "data.bin": per level, the strands of cream poured
// (two colours and the particle positions of each). Field names and order are those of
// the file; cereal writes and reads the whole tree in one piece.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <cereal/types/map.hpp>
#include <cereal/types/optional.hpp>
#include <cereal/types/string.hpp>
#include <cereal/types/vector.hpp>

#include "platform/math/Color.h"
#include "platform/math/Vector.h"

namespace ss::Data {

// Abstract base of the root's parts; Init() gives a new part its empty state.
class BaseData {
 public:
  virtual ~BaseData() = default;
  virtual void Init() = 0;
};

class GameData : public BaseData {
 public:
  struct Vector3 {
    float x = 0, y = 0, z = 0;
    Vector3() = default;
    Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    template <class Archive>
    void serialize(Archive& archive) {
      archive(x, y, z);
    }
  };

  struct MeshData {
    std::string RenderColor1;  // RRGGBBAA
    std::string RenderColor2;
    std::vector<Vector3> Particles;
    template <class Archive>
    void serialize(Archive& archive) {
      archive(RenderColor1, RenderColor2, Particles);
    }
  };

  // Level number → recorded strands of that level, in pouring order.
  std::map<std::int32_t, std::vector<MeshData>> DicMeshDatas;
  // The strands of the recording in progress; none when no recording has started.
  std::optional<std::vector<MeshData>> curMeshData;

  void Init() override;
  void RecordMeshData();
  void RecordMeshData(Color color1, Color color2, const std::vector<ss::Vector3>& vectors);
  void StopRecordMeshData(std::int32_t level);
  void ClearMeshData();
  // The entry of `level`, or nullptr with the error line "can't find data " + level.
  const std::vector<MeshData>* GetMeshData(std::int32_t level) const;

  template <class Archive>
  void serialize(Archive& archive) {
    archive(DicMeshDatas, curMeshData);
  }
};

class SaveDatas {
 public:
  GameData gameData;  // a fresh root holds an empty GameData (not yet Init()ed)

  // The fields whose declared type derives directly from BaseData, for the first-launch
  // initialisation. A new part is added here as well as to serialize().
  std::vector<BaseData*> Parts() { return {&gameData}; }

  template <class Archive>
  void serialize(Archive& archive) {
    archive(gameData);
  }
};

}  // namespace ss::Data
