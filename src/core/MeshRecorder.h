#pragma once
// What the controller and the dispenser need of the recorded-strand store. The data file,
// a layer above, implements it; the scene wiring hands the controller a factory
// (gameManager::makeDataController), so this layer never names the one that stores.
#include <functional>
#include <memory>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector.h"

namespace ss {

class MeshRecorder {
 public:
  using MeshDataCallback = std::function<void(Color color1, Color color2, const std::vector<Vector3>& positions)>;

  virtual ~MeshRecorder() = default;
  // The level's first pour: recording of its strands begins.
  virtual void StartRecordMeshData() {}
  // Records one strand of the level being played.
  virtual void SaveMeshData(Color color1, Color color2, const std::vector<Vector3>& list) = 0;
  // Calls `callBack` once per recorded strand of `level`, in recorded order.
  virtual void GetMeshData(int level, const MeshDataCallback& callBack) = 0;
};

// Makes the recorder for one load of the game scene.
using MeshRecorderFactory = std::function<std::shared_ptr<MeshRecorder>()>;

}  // namespace ss
