// The haptics switch: impacts and notifications reach the device only while it is on;
// selection changes and the engine's set-up, warm-up and release always do. One
// controller for the run.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/haptics/Haptics.h"
#include "services/iOSHapticController.h"

namespace ss {
namespace {

// Live components of a type, over every object of the engine.
template <class T>
std::size_t CountOf() {
  std::size_t n = 0;
  for (GameObject* root : Engine::Get().roots()) n += root->GetComponentsInChildren<T>(true).size();
  return n;
}

using Call = RecordingHaptics::Call;
using Entry = RecordingHaptics::Entry;

struct Operation {
  const char* name;
  void (iOSHapticController::*trigger)();
  Entry reaches;     // what the device sees when it gets through
  bool obeysSwitch;  // dropped while the switch is off
};

const Operation kOperations[] = {
    {"TriggerImpactLight", &iOSHapticController::TriggerImpactLight, {Call::Play, HapticKind::ImpactLight}, true},
    {"TriggerImpactMedium", &iOSHapticController::TriggerImpactMedium, {Call::Play, HapticKind::ImpactMedium}, true},
    {"TriggerImpactHeavy", &iOSHapticController::TriggerImpactHeavy, {Call::Play, HapticKind::ImpactHeavy}, true},
    {"TriggerNotificationSuccess", &iOSHapticController::TriggerNotificationSuccess,
     {Call::Play, HapticKind::NotificationSuccess}, true},
    {"TriggerNotificationWarning", &iOSHapticController::TriggerNotificationWarning,
     {Call::Play, HapticKind::NotificationWarning}, true},
    {"TriggerNotificationError", &iOSHapticController::TriggerNotificationError,
     {Call::Play, HapticKind::NotificationError}, true},
    {"TriggerSelectionChange", &iOSHapticController::TriggerSelectionChange,
     {Call::Play, HapticKind::SelectionChange}, false},
    // The recorder notes the engine calls with a placeholder kind.
    {"SetupHapticGenerators", &iOSHapticController::SetupHapticGenerators,
     {Call::Setup, HapticKind::SelectionChange}, false},
    {"PrepareHapticEngine", &iOSHapticController::PrepareHapticEngine,
     {Call::Prepare, HapticKind::SelectionChange}, false},
    {"ReleaseHapticGenerators", &iOSHapticController::ReleaseHapticGenerators,
     {Call::Release, HapticKind::SelectionChange}, false},
};

TEST(iOSHapticController, EachOperationFollowsTheSwitchOrPassesThrough) {
  Engine engine;
  auto* haptics = GameObject::Create("haptics")->AddComponent<iOSHapticController>();
  EXPECT_FALSE(haptics->toggle) << "off until the saved setting is read";
  for (const Operation& op : kOperations) {
    for (bool on : {false, true}) {
      ScopedRecordingHaptics rec;
      haptics->toggle = on;
      (haptics->*op.trigger)();
      const bool through = on || !op.obeysSwitch;
      EXPECT_EQ(rec.recorder().entries, through ? std::vector<Entry>{op.reaches} : std::vector<Entry>{})
          << op.name << " with the switch " << (on ? "on" : "off");
    }
  }
}

TEST(iOSHapticController, OneInstanceForTheRunAndNoneAfterItsEngine) {
  {
    Engine engine;
    SceneManager::Register("haptics-scene", [] {
      GameObject::Create("iOSHapticController")->AddComponent<iOSHapticController>();
    });
    engine.LoadSceneNow("haptics-scene");
    iOSHapticController* first = iOSHapticController::instance.get();
    ASSERT_NE(first, nullptr);
    first->toggle = true;
    SceneManager::LoadScene("haptics-scene");
    engine.tick(0.016f);
    engine.tick(0.016f);
    EXPECT_EQ(iOSHapticController::instance.get(), first);
    EXPECT_TRUE(first->toggle) << "the switch is the survivor's";
    EXPECT_EQ(CountOf<iOSHapticController>(), 1u) << "the later copy removed itself";
  }
  // The engine that held it is gone: the slot reads empty rather than dangling, and the
  // next run's controller claims it.
  EXPECT_EQ(iOSHapticController::instance.get(), nullptr);
  Engine next;
  auto* again = GameObject::Create("iOSHapticController")->AddComponent<iOSHapticController>();
  EXPECT_EQ(iOSHapticController::instance.get(), again);
}

}  // namespace
}  // namespace ss
