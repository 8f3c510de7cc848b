// The data file "data.bin": created on the first launch, read at every level start, saved
// whole on a background thread guarded by isSaving, and never a reason for a start to fail.
#include <gtest/gtest.h>

#include <future>

#include "persistence/DataController.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/store/DurableFile.h"
#include "platform/store/Serializer.h"
#include "platform/store_test_util.h"
#include "support/TempDir.h"

namespace ss {
namespace {

class DataFile : public ::testing::Test {
 protected:
  void SetUp() override { BinaryFile::DataFilePath = dir.str() + "/"; }
  void TearDown() override { BinaryFile::DataFilePath.clear(); }
  std::string Path() const { return dir.str() + "/data.bin"; }
  Data::SaveDatas ReadTree() {
    Data::SaveDatas tree;
    auto bytes = DurableFile::ReadAll(Path());
    EXPECT_TRUE(bytes);
    std::string error;
    EXPECT_TRUE(bytes && Serializer::FromBytes(*bytes, tree, &error)) << error;
    return tree;
  }
  // Writes a file holding two strands for level 5 (as an older version of the game would
  // have recorded them).
  void WriteRecordedLevel() {
    BinaryFile file;
    file.saveDatas = std::make_unique<Data::SaveDatas>();
    auto& game = file.saveDatas->gameData;
    game.RecordMeshData();
    game.RecordMeshData(Color(1, 0, 0, 1), Color(0, 0, 1, 1), {{0, 1, 2}, {3, 4, 5}});
    game.RecordMeshData(Color(0, 1, 0, 0.5f), Color(1, 1, 1, 1), {{6, 7, 8}});
    game.StopRecordMeshData(5);
    game.curMeshData.reset();
    file.OpenFileAndSaveDatas(nullptr);
  }
  test::TempDir dir;
  LogCapture log;
};

TEST_F(DataFile, FirstLaunchCreatesTheFileWithAnEmptyTree) {
  ASSERT_FALSE(Files::FileExists(Path()));
  DataController controller;
  ASSERT_TRUE(Files::FileExists(Path()));
  auto tree = ReadTree();
  EXPECT_TRUE(tree.gameData.DicMeshDatas.empty());
  EXPECT_FALSE(tree.gameData.curMeshData.has_value());
  EXPECT_TRUE(controller.saveDatas->gameData.DicMeshDatas.empty());
  EXPECT_TRUE(log.Contains(Path(), LogLevel::Info));  // GetPath writes the path as a log line
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(DataFile, GetMeshDataCallsBackPerStrandInRecordedOrder) {
  WriteRecordedLevel();
  DataController controller;
  struct Call {
    Color c1, c2;
    std::vector<Vector3> positions;
  };
  std::vector<Call> calls;
  controller.GetMeshData(5, [&](Color c1, Color c2, const std::vector<Vector3>& p) { calls.push_back({c1, c2, p}); });
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].c1, Color(1, 0, 0, 1));
  EXPECT_EQ(calls[0].c2, Color(0, 0, 1, 1));
  ASSERT_EQ(calls[0].positions.size(), 2u);
  EXPECT_EQ(calls[0].positions[1].y, 4);
  EXPECT_EQ(calls[1].c1.ToHex(), Color(0, 1, 0, 0.5f).ToHex());
  ASSERT_EQ(calls[1].positions.size(), 1u);
  EXPECT_EQ(calls[1].positions[0].z, 8);
  controller.GetMeshData(5, nullptr);  // no callback: nothing to call
}

TEST_F(DataFile, LevelWithoutEntryLogsAndCallsNothing) {
  DataController controller;
  int calls = 0;
  controller.GetMeshData(9, [&](Color, Color, const std::vector<Vector3>&) { ++calls; });
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(log.Contains("can't find data 9", LogLevel::Error));
}

TEST_F(DataFile, ColourTextThatIsNotAColourComesBackWhite) {
  {
    BinaryFile file;
    file.saveDatas = std::make_unique<Data::SaveDatas>();
    file.saveDatas->gameData.DicMeshDatas[2] = {{"not a colour", "00FF00FF", {{1, 1, 1}}}};
    file.OpenFileAndSaveDatas(nullptr);
  }
  DataController controller;
  std::vector<Color> first;
  controller.GetMeshData(2, [&](Color c1, Color, const std::vector<Vector3>&) { first.push_back(c1); });
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0], Color::white());
}

TEST_F(DataFile, RecordingCallsLeaveTheFileUnchanged) {
  { DataController first; }
  auto before = test::ReadRaw(Path());
  {
    DataController controller;
    controller.StartRecordMeshData();
    controller.SaveMeshData(Color::red(), Color::blue(), {{1, 2, 3}});
    controller.StopRecordMeshData(1);
    int calls = 0;
    controller.GetMeshData(1, [&](Color, Color, const std::vector<Vector3>&) { ++calls; });
    EXPECT_EQ(calls, 0);
  }
  { DataController next; }
  EXPECT_EQ(test::ReadRaw(Path()), before);
}

TEST_F(DataFile, SecondSaveWhileOneRunsDoesNothing) {
  DataController controller;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<void> started;
  ASSERT_TRUE(controller.binaryFile.SaveData([&] {
    started.set_value();
    released.wait();  // holds the first save open
  }));
  started.get_future().wait();
  EXPECT_TRUE(controller.binaryFile.isSaving);
  int linesBefore = static_cast<int>(log.records().size());
  EXPECT_FALSE(controller.binaryFile.SaveData());
  controller.Save();                                               // the controller's way in is the same call
  EXPECT_EQ(static_cast<int>(log.records().size()), linesBefore);  // no second save began (no path line)
  release.set_value();
  controller.binaryFile.WaitForSave();
  EXPECT_FALSE(controller.binaryFile.isSaving);
  // Once it has ended, the next save starts again.
  EXPECT_TRUE(controller.binaryFile.SaveData());
  controller.binaryFile.WaitForSave();
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_TRUE(ReadTree().gameData.DicMeshDatas.empty());
}

TEST_F(DataFile, SaveWritesTheTreeAsItWasWhenCalled) {
  DataController controller;
  auto& game = controller.saveDatas->gameData;
  game.DicMeshDatas[1] = {{"FF0000FF", "0000FFFF", {{1, 2, 3}}}};

  // The handler holds the worker until the game has moved on, so whatever the worker
  // reads of the tree after this point is the changed tree.
  std::promise<void> moved;
  std::shared_future<void> movedOn = moved.get_future().share();
  ASSERT_TRUE(controller.binaryFile.SaveData([movedOn] { movedOn.wait(); }));
  game.DicMeshDatas[1][0].Particles.emplace_back(4, 5, 6);
  game.DicMeshDatas[1][0].RenderColor1 = "00FF00FF";
  game.DicMeshDatas[2] = {};
  moved.set_value();
  controller.binaryFile.WaitForSave();
  {
    auto saved = ReadTree().gameData.DicMeshDatas;
    ASSERT_EQ(saved.size(), 1u);
    ASSERT_EQ(saved[1].size(), 1u);
    EXPECT_EQ(saved[1][0].RenderColor1, "FF0000FF");
    EXPECT_EQ(saved[1][0].Particles.size(), 1u);
  }

  // The way the game calls it: no handler, and the tree changes at once (under the
  // thread sanitizer a worker still reading the tree shows as a race).
  ASSERT_TRUE(controller.binaryFile.SaveData());
  game.DicMeshDatas.clear();
  for (int level = 10; level < 40; ++level) game.DicMeshDatas[level] = {{"FFFFFFFF", "FFFFFFFF", {{0, 0, 0}}}};
  controller.binaryFile.WaitForSave();
  {
    auto saved = ReadTree().gameData.DicMeshDatas;
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1][0].Particles.size(), 2u);
    EXPECT_EQ(saved.count(2), 1u);
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(DataFile, DamagedFileIsSetAsideAndTheLevelStartsWithAFreshTree) {
  for (const auto& damage : test::Damages()) {
    SCOPED_TRACE(damage.name);
    WriteRecordedLevel();
    std::filesystem::remove(Path() + ".bak");
    test::WriteRaw(Path(), damage.apply(test::ReadRaw(Path())));
    log.Clear();
    {
      DataController controller;  // must not throw
      EXPECT_TRUE(controller.saveDatas->gameData.DicMeshDatas.empty());
    }
    EXPECT_TRUE(log.Contains("data file: ", LogLevel::Error));
    EXPECT_EQ(test::FilesContaining(dir.str(), "data.bin.damaged-").size(), 1u);
    // The fresh tree was written, so the next start is quiet.
    log.Clear();
    { DataController next; }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    for (auto& f : test::FilesContaining(dir.str(), "data.bin")) std::filesystem::remove(f);
  }
}

TEST_F(DataFile, DamagedFileFallsBackToItsLastGoodVersion) {
  WriteRecordedLevel();
  WriteRecordedLevel();  // the first version is now data.bin.bak
  test::WriteRaw(Path(), "garbage");
  DataController controller;
  EXPECT_EQ(controller.saveDatas->gameData.DicMeshDatas.count(5), 1u);
  EXPECT_TRUE(log.Contains("last good version", LogLevel::Error));
}

TEST_F(DataFile, AFolderInPlaceOfTheFileIsDamageAndTheLastGoodVersionIsUsed) {
  WriteRecordedLevel();
  WriteRecordedLevel();  // the first version is now data.bin.bak
  std::filesystem::remove(Path());
  std::filesystem::create_directory(Path());  // something unreadable where the file belongs
  {
    DataController controller;
    EXPECT_EQ(controller.saveDatas->gameData.DicMeshDatas.count(5), 1u);
  }
  EXPECT_TRUE(log.Contains("cannot be read", LogLevel::Error));
  EXPECT_EQ(test::FilesContaining(dir.str(), "data.bin.damaged-").size(), 1u);
  EXPECT_TRUE(Files::FileExists(Path()));  // the good version is the file again
}

TEST_F(DataFile, AFolderInPlaceOfTheFileWithoutBackupIsSetAsideAndAFreshFileWritten) {
  std::filesystem::create_directory(Path());
  { DataController controller; }
  EXPECT_TRUE(log.Contains("cannot be read", LogLevel::Error));
  EXPECT_EQ(test::FilesContaining(dir.str(), "data.bin.damaged-").size(), 1u);
  EXPECT_TRUE(Files::FileExists(Path()));  // the next start reads a good file
  log.Clear();
  { DataController next; }
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(DataFile, FailedSaveLogsAndLeavesTreeAndFlagClear) {
  test::WriteRaw(dir.str() + "/blocked", "a file where the folder should be");
  BinaryFile::DataFilePath = dir.str() + "/blocked/";
  BinaryFile file;
  file.saveDatas = std::make_unique<Data::SaveDatas>();
  file.saveDatas->gameData.DicMeshDatas[3] = {};
  ASSERT_TRUE(file.SaveData());
  file.WaitForSave();
  bool logged = false;
  for (auto& r : log.records()) logged = logged || (r.level == LogLevel::Error && r.text.rfind("存储失败----", 0) == 0);
  EXPECT_TRUE(logged);
  EXPECT_FALSE(file.isSaving);
  EXPECT_EQ(file.saveDatas->gameData.DicMeshDatas.count(3), 1u);
}

}  // namespace
}  // namespace ss
