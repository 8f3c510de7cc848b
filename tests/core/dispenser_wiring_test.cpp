// A dispenser whose wiring is missing or broken stays idle through every entry point
// and says why once, not once per press or per frame.
#include <string>

#include "PourFixture.h"
#include "platform/log/Log.h"

namespace ss::test {
namespace {

enum class Fault {
  NoController,
  NoLevelList,
  LevelPastTheList,
  FewerFlavoursThanTaps,
  FlavourPastTheList,
  NoFlavourList,
  NoTallies
};

struct WiringCase {
  const char* name;
  Fault fault;
  const char* why;  // part of the one error line
};

class DispenserWiring : public PourFixture, public ::testing::WithParamInterface<WiringCase> {
 protected:
  void Break(Fault f) {
    switch (f) {
      case Fault::NoController:
        gm->gameObject()->SetTag("Untagged");
        break;
      case Fault::NoLevelList:
        gm->_levelConfig = nullptr;
        break;
      case Fault::LevelPastTheList:
        gm->levelId = 4;
        break;
      case Fault::FewerFlavoursThanTaps:
        levels->levelData[0].flavors = {3, 1};
        break;
      case Fault::FlavourPastTheList:
        levels->levelData[0].flavors[1] = 9;
        break;
      case Fault::NoFlavourList:
        dispenser->_flavorConfig = nullptr;
        break;
      case Fault::NoTallies:
        gm->curTargets.clear();
        break;
    }
  }
  // Every entry point the scene, the buttons and the frame reach, pressed hard.
  void PourEverything() {
    for (int tap = 0; tap < 3; ++tap) dispenser->StartPouring(tap);
    Frames(25);
    dispenser->generateCream();
    dispenser->StopPouring(1);
    dispenser->StartPouring(0);
    dispenser->StartPouring(0);
    Frames(25);
    dispenser->StopPouring(0);
    dispenser->StopPouring();
  }
  int DispenserErrors() const {
    int n = 0;
    for (const LogRecord& r : log.records())
      if (r.level == LogLevel::Error && r.text.find("CreamDispenser") != std::string::npos) ++n;
    return n;
  }
  LogCapture log;
};

const WiringCase kCases[] = {
    {"NoController", Fault::NoController, "no gameManager"},
    {"NoLevelList", Fault::NoLevelList, "no level list"},
    {"LevelPastTheList", Fault::LevelPastTheList, "level 4"},
    {"FewerFlavoursThanTaps", Fault::FewerFlavoursThanTaps, "2 flavours for 3 taps"},
    {"FlavourPastTheList", Fault::FlavourPastTheList, "flavour 9"},
    {"NoFlavourList", Fault::NoFlavourList, "no flavour list"},
    {"NoTallies", Fault::NoTallies, "tally"},
};

TEST_P(DispenserWiring, StaysIdleAndSaysWhyOnce) {
  const WiringCase& c = GetParam();
  Break(c.fault);
  const Vector3 tapAt = dispenser->creamTap->transform().position();
  const std::size_t roots = engine.roots().size();
  const int children = dispenser->transform().childCount();
  dispenser->init();
  PourEverything();
  EXPECT_FALSE(dispenser->IsPouring());
  EXPECT_TRUE(dispenser->activeFlavorID.empty());
  EXPECT_TRUE(dispenser->strands.empty());
  EXPECT_TRUE(renderer->creamSkins.empty());
  EXPECT_FALSE(machine->_isExecuting);
  EXPECT_EQ(dispenser->transform().childCount(), children) << "no strand objects";
  EXPECT_EQ(engine.roots().size(), roots) << "no drops";
  EXPECT_EQ(dispenser->creamTap->transform().position(), tapAt) << "the tap neither moves nor circles";
  EXPECT_EQ(DispenserErrors(), 1);
  EXPECT_TRUE(log.Contains(c.why, LogLevel::Error));
  EXPECT_TRUE(log.Contains("idle", LogLevel::Error));
}

INSTANTIATE_TEST_SUITE_P(Dispenser, DispenserWiring, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class DispenserWiringLost : public PourFixture {
 protected:
  LogCapture log;
};

TEST_F(DispenserWiringLost, ControllerGoneMidPourStopsThePour) {
  dispenser->init();
  dispenser->StartPouring(0);
  dispenser->StartPouring(1);
  Frames(10);
  ASSERT_TRUE(dispenser->IsPouring());
  const std::size_t strands = dispenser->strands.size();
  DestroyImmediate(gm->gameObject());
  // Releasing one of two taps starts a new strand in the remaining flavour, which needs
  // the level's flavours from the controller that is gone.
  dispenser->StopPouring(0);
  Frames(10);
  dispenser->StartPouring(2);
  Frames(10);
  EXPECT_FALSE(dispenser->IsPouring());
  EXPECT_FALSE(machine->_isExecuting);
  EXPECT_EQ(dispenser->strands.size(), strands);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("no gameManager", LogLevel::Error));
}

TEST_F(DispenserWiringLost, PressOfATapThatDoesNotExistIsIgnored) {
  dispenser->init();
  for (int tap : {3, -1, 100}) dispenser->StartPouring(tap);
  EXPECT_FALSE(dispenser->IsPouring());
  EXPECT_TRUE(dispenser->activeFlavorID.empty());
  EXPECT_TRUE(dispenser->strands.empty());
  // A real tap still pours afterwards.
  dispenser->StartPouring(2);
  EXPECT_TRUE(dispenser->IsPouring());
  EXPECT_EQ(dispenser->activeFlavorID, (std::vector<int>{2, 2}));
}

TEST_F(DispenserWiringLost, WithoutTheDropTemplateThePourGoesOnAndSaysSoOnce) {
  // The arm, the tally and the strands do not need drops; a missing template is worth
  // one line, not one per emission.
  dispenser->creamParticlePrefab = nullptr;
  dispenser->init();
  dispenser->StartPouring(1);
  Frames(50);
  EXPECT_TRUE(dispenser->IsPouring());
  EXPECT_GT(gm->curTargets[1], 0);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("drop template", LogLevel::Error));
}

}  // namespace
}  // namespace ss::test
