#pragma once
// Reads and writes the data file "data.bin" (the record tree of SaveDatas.h) in the data
// directory. Writes are whole-file and durable (DurableFile: temporary, sync, rename,
// backup "data.bin.bak"), so a save interrupted at any point leaves the previous file.
// A damaged file does not stop the start of a level: it is logged, set aside, and the
// last good version or a fresh tree is used.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "persistence/SaveDatas.h"

namespace ss {

class BinaryFile {
 public:
  using ExcuteHandler = std::function<void()>;

  // The data directory followed by "/", shared by all instances. Empty (the default)
  // means Files::DataDir() + "/" at the time of each access.
  static inline std::string DataFilePath;
  static constexpr const char* DataFileName = "data.bin";

  BinaryFile() = default;
  // Waits for a background save still running: the tree it writes lives here.
  ~BinaryFile();
  BinaryFile(const BinaryFile&) = delete;
  BinaryFile& operator=(const BinaryFile&) = delete;

  // The tree; on first access it is loaded with LoadData().
  Data::SaveDatas& SaveDatas();

  // Loads the file when it exists, else creates it with a fresh, initialised tree.
  void LoadData();
  // Reads the tree into saveDatas, then calls the handler if there is one.
  void OpenFileAndLoadDatas(const ExcuteHandler& excuteHandler);
  // Sets isSaving, calls the handler if there is one, serializes saveDatas and writes it
  // whole over the file, clears isSaving. A failure logs "存储失败----" + the reason and
  // leaves the tree and the old file unchanged.
  void OpenFileAndSaveDatas(const ExcuteHandler& excuteHandler);
  // Starts a background save unless one is running (then nothing happens; returns false).
  // The tree is serialized here, on the calling thread, so it is free to change as soon as
  // this returns; only the file write runs on the save's thread. The handler runs on that
  // thread before the write and must not touch the tree. In the browser build the save
  // runs inline.
  bool SaveData(ExcuteHandler excuteHandler = nullptr);
  // Blocks until the last background save has ended.
  void WaitForSave();

  std::unique_ptr<Data::SaveDatas> saveDatas;  // none until first asked for
  std::thread newThread;
  std::atomic<bool> isSaving{false};

 private:
  std::string GetPath() const;
  void InitNewTree();
  // Writes the serialized tree whole over the file; a failure logs "存储失败----" + why.
  void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
};

}  // namespace ss
