#pragma once
// The data controller: owns the data file's tree while a level runs and is the game's way
// to the recorded strands. One per load of the game scene (the controller's start
// sequence creates it), so "data.bin" is read once per level.
#include <functional>
#include <vector>

#include "core/MeshRecorder.h"
#include "persistence/BinaryFile.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/store/DateTime.h"

namespace ss {

class DataController final : public MeshRecorder {
 public:

  // Loads "data.bin", or creates it on the first launch.
  DataController();

  // Writes the current tree again, on a background thread.
  void Save();
  // The recording calls the game makes during play: they accept their arguments and leave
  // the tree (and so the file) unchanged.
  void StartRecordMeshData();
  void SaveMeshData(Color color1, Color color2, const std::vector<Vector3>& list) override;
  void StopRecordMeshData(int level);
  // Calls `callBack` once per recorded strand of `level`, in order: colours parsed from
  // their text (white when not a colour) and the positions. A level without an entry logs
  // "can't find data " + level and calls nothing.
  void GetMeshData(int level, const MeshDataCallback& callBack) override;

  BinaryFile binaryFile;
  Data::SaveDatas* saveDatas = nullptr;  // the tree loaded at construction (owned by binaryFile)
  float curSaveLoginDateInverseTime = 0;

  // Kept for the record's shape; nothing in the game reads them.
  static inline bool IsFirstLogin = false;
  static inline bool IsNewDay = false;
  static DateTime LastLoginDate() { return lastLoginDate_; }
  static constexpr int SaveLoginDateIntervalTime = 3;

 private:
  static void SetLastLoginDate(DateTime value) { lastLoginDate_ = value; }
  static inline DateTime lastLoginDate_{};
};

}  // namespace ss
