// The controller's and the dispenser's recording calls over the data file.
#include <gtest/gtest.h>

#include "content/MeshRecordingWiring.h"
#include "core/PourFixture.h"
#include "persistence/DataController.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "support/TempDir.h"

namespace ss::test {
namespace {

// Runs the recorder on a data.bin inside a temporary folder that belongs to the test. SetUp points
// the data directory there, starts the pour fixture and wires the recording, but the recorder
// itself comes into being on the first call to gm->DataController(). Tests then either compare the
// file's bytes around the recording calls, or put strands into the in-memory tree by hand and let
// ManualCreate rebuild them as child objects. The dispenser needs its game manager set before it
// records, and the level picks the tree entry it reads.
class RecordingHooks : public PourFixture {
 protected:
  void SetUp() override {
    // Set before the base fixture and the wiring, so a path resolved by either already leads into
    // the temporary folder.
    Files::SetDataDir(dir.str());
    PourFixture::SetUp();
    // The level is the key of the recorded strands: the tests fill DicMeshDatas[4], and the error
    // for a missing entry names 4.
    gm->level = 4;
    dispenser->gameManagerScript = gm;  // init() would set it; the tests emit by hand
    WireMeshRecording(*gm);
  }
  void TearDown() override { Files::SetDataDir(""); }
  std::string DataFile() const { return Files::Join(dir.str(), "data.bin"); }
  DataController& Recorder() {
    auto* recorder = dynamic_cast<DataController*>(gm->DataController());
    EXPECT_TRUE(recorder) << "the wiring installs the data file as the recorder";
    return *recorder;
  }
  TempDir dir;
};

TEST_F(RecordingHooks, ControllerIsMadeOnFirstUseAndCreatesTheFile) {
  EXPECT_FALSE(gm->dataController);
  DataController& first = Recorder();
  EXPECT_TRUE(Files::FileExists(DataFile()));
  EXPECT_EQ(&Recorder(), &first);
}

TEST_F(RecordingHooks, WithoutWiringTheCallsRecordNothingAndSayWhyOnce) {
  // Takes away the factory that SetUp wired, so the first use has nothing to make a recorder with.
  gm->makeDataController = nullptr;
  LogCapture log;
  gm->SaveSkin(Color::red(), Color::blue(), {{1, 2, 3}});
  dispenser->SaveSkin();
  dispenser->ManualCreate();
  Frames(20);
  EXPECT_FALSE(gm->dataController);
  EXPECT_FALSE(Files::FileExists(DataFile()));
  int warnings = 0;
  // The comparison adds 1 for a matching record and 0 otherwise, so three recording calls must
  // leave a total of one.
  for (const auto& r : log.records()) warnings += r.text.find("no mesh recorder is wired") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

TEST_F(RecordingHooks, RecordingCallsLeaveTheFileUnchanged) {
  // Makes the recorder first, since the file has to exist before its bytes can be read for the
  // comparison.
  Recorder();
  auto before = Files::ReadBytes(DataFile());
  ASSERT_TRUE(before);
  gm->SaveSkin(Color::red(), Color::blue(), {{1, 2, 3}});
  gm->SaveMeshData(Color::red(), Color::blue(), {{1, 2, 3}});
  dispenser->StartPouring(0);
  dispenser->generateCream();
  dispenser->SaveSkin();
  Frames(20);  // past the 0.2 s wait of SaveMeshData
  EXPECT_EQ(Files::ReadBytes(DataFile()), before);
  EXPECT_TRUE(Recorder().saveDatas->gameData.DicMeshDatas.empty());
}

TEST_F(RecordingHooks, ManualCreateWithNothingRecordedLogsAndMakesNothing) {
  LogCapture log;
  std::size_t children = dispenser->transform().childCount();
  dispenser->ManualCreate();
  EXPECT_TRUE(log.Contains("can't find data 4", LogLevel::Error));
  EXPECT_EQ(dispenser->transform().childCount(), children);
  EXPECT_TRUE(dispenser->saveStrands.empty());
}

TEST_F(RecordingHooks, ManualCreateRebuildsEachRecordedStrandInOrder) {
  auto& tree = Recorder().saveDatas->gameData;
  auto& entry = tree.DicMeshDatas[4];
  entry.push_back({"FF0000FF", "0000FFFF", {{0, 0, 0}, {1, 0, 0}}});
  entry.push_back({"00FF00FF", "not a colour", {{0, 1, 0}}});
  std::size_t children = dispenser->transform().childCount();
  dispenser->ManualCreate();
  ASSERT_EQ(dispenser->transform().childCount(), children + 2);
  ASSERT_EQ(dispenser->saveStrands.size(), 2u);
  // New strands go behind the children already there: with n of them before the call, the first
  // strand is child n and the second n + 1.
  auto* second = &dispenser->transform().GetChild(static_cast<int>(children) + 1)->gameObject();
  auto* first = &dispenser->transform().GetChild(static_cast<int>(children))->gameObject();
  EXPECT_EQ(first->layer(), CreamDispenser::kStrandLayer);
  EXPECT_FLOAT_EQ(first->GetComponent<CreamSkin>()->radius, dispenser->thickness);
  auto mat1 = first->GetComponent<MeshRenderer>()->sharedMaterial();
  auto mat2 = second->GetComponent<MeshRenderer>()->sharedMaterial();
  ASSERT_TRUE(mat1 && mat2);
  EXPECT_EQ(mat1->GetColor("_Color1").ToHex(), "FF0000FF");
  EXPECT_EQ(mat1->GetColor("_Color2").ToHex(), "0000FFFF");
  EXPECT_EQ(mat2->GetColor("_Color2").ToHex(), "FFFFFFFF");  // unreadable text reads as white
  EXPECT_NE(mat1, dispenser->flavorMat);                       // copies, not the shared material
}

}  // namespace
}  // namespace ss::test
