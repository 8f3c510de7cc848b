#include "persistence/BinaryFile.h"

#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/store/DurableFile.h"
#include "platform/store/Serializer.h"

namespace ss {

BinaryFile::~BinaryFile() { WaitForSave(); }

void BinaryFile::WaitForSave() {
  if (newThread.joinable()) newThread.join();
}

std::string BinaryFile::GetPath() const {
  std::string path = (DataFilePath.empty() ? Files::DataDir() + "/" : DataFilePath) + DataFileName;
  Log::Info(path);
  return path;
}

Data::SaveDatas& BinaryFile::SaveDatas() {
  if (!saveDatas) LoadData();
  return *saveDatas;
}

void BinaryFile::InitNewTree() {
  saveDatas = std::make_unique<Data::SaveDatas>();
  for (Data::BaseData* part : saveDatas->Parts()) part->Init();
}

void BinaryFile::LoadData() {
  std::string path = GetPath();
  // Anything at the path (a folder, an unreadable file) goes through the recovery, which
  // sets it aside; only nothing at all means a first launch.
  if (DurableFile::PathExists(path) || DurableFile::PathExists(DurableFile::BackupPath(path))) {
    OpenFileAndLoadDatas(nullptr);
  } else {
    OpenFileAndSaveDatas([this] { InitNewTree(); });
  }
}

void BinaryFile::OpenFileAndLoadDatas(const ExcuteHandler& excuteHandler) {
  auto loaded = std::make_unique<Data::SaveDatas>();
  bool damaged = false;
  auto bytes = DurableFile::ReadWithRecovery(
      GetPath(),
      [&](const std::vector<std::uint8_t>& b) {
        *loaded = Data::SaveDatas();
        std::string error;
        return Serializer::FromBytes(b, *loaded, &error) ? std::string() : error;
      },
      "data file: ", &damaged);
  if (bytes) {
    saveDatas = std::move(loaded);
  } else {
    // Damaged beyond its backup, or gone since it was looked for: the level starts with a
    // fresh tree, written now so the next start reads a good file.
    if (!damaged) Log::Error("data file: " + GetPath() + " could not be read; starting from a fresh tree");
    OpenFileAndSaveDatas([this] { InitNewTree(); });
  }
  if (excuteHandler) excuteHandler();
}

void BinaryFile::WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::string error;
  if (!DurableFile::Write(path, bytes.data(), bytes.size(), true, &error)) Log::Error("存储失败----" + error);
}

void BinaryFile::OpenFileAndSaveDatas(const ExcuteHandler& excuteHandler) {
  isSaving = true;
  try {
    if (excuteHandler) excuteHandler();
    if (!saveDatas) throw std::runtime_error("no tree to save");
    WriteBytes(GetPath(), Serializer::ToBytes(*saveDatas));
  } catch (const std::exception& e) {
    Log::Error(std::string("存储失败----") + e.what());
  }
  isSaving = false;
}

bool BinaryFile::SaveData(ExcuteHandler excuteHandler) {
  // Only the main thread starts saves, so test-and-set needs no compare-exchange; the flag
  // is atomic because the worker clears it.
  if (isSaving) return false;
  // The tree is taken to bytes here: the game goes on changing it while the file is
  // written, and the file must hold the tree of this moment, whole.
  std::string path = GetPath();
  std::vector<std::uint8_t> bytes;
  try {
    if (!saveDatas) throw std::runtime_error("no tree to save");
    bytes = Serializer::ToBytes(*saveDatas);
  } catch (const std::exception& e) {
    Log::Error(std::string("存储失败----") + e.what());
    return true;
  }
  isSaving = true;
  auto write = [this, handler = std::move(excuteHandler), path = std::move(path), bytes = std::move(bytes)] {
    try {
      if (handler) handler();
      WriteBytes(path, bytes);
    } catch (const std::exception& e) {
      Log::Error(std::string("存储失败----") + e.what());
    }
    isSaving = false;
  };
#ifdef __EMSCRIPTEN__
  write();
#else
  // The previous worker has cleared the flag and is about to end.
  WaitForSave();
  newThread = std::thread(std::move(write));
#endif
  return true;
}

}  // namespace ss
