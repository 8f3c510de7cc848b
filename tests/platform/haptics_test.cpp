// Haptic requests reach the installed device in order; the browser's vibration patterns
// stay short taps that grow with the strength asked for.
#include "platform/haptics/Haptics.h"

#include <gtest/gtest.h>

#include <numeric>
#include <set>
#include <string>

namespace ss {
namespace {

// Checks that haptic calls made through static functions arrive at whichever device is installed,
// and that the vibration patterns keep their shape. The installed device is shared state, so the
// tests that swap it put the earlier one back: one through a scoped recorder, the other by handing
// Install the pointer it returned. The pattern test needs no device and walks this list of kinds
// instead.
constexpr HapticKind kAll[] = {HapticKind::ImpactLight,         HapticKind::ImpactMedium,
                               HapticKind::ImpactHeavy,         HapticKind::NotificationSuccess,
                               HapticKind::NotificationWarning, HapticKind::NotificationError,
                               HapticKind::SelectionChange};

TEST(Haptics, TheRecorderSeesEveryRequestInOrder) {
  // Only the address is kept, to compare once the recorder's scope has closed.
  HapticDevice* before = &Haptics::device();
  {
    ScopedRecordingHaptics rec;
    EXPECT_EQ(&Haptics::device(), &rec.recorder());
    Haptics::Setup();
    Haptics::Prepare();
    Haptics::ImpactLight();
    Haptics::ImpactMedium();
    Haptics::ImpactHeavy();
    Haptics::NotificationSuccess();
    Haptics::NotificationWarning();
    Haptics::NotificationError();
    Haptics::SelectionChange();
    Haptics::ImpactLight();
    Haptics::Release();
    EXPECT_EQ(
        rec.recorder().played(),
        (std::vector<HapticKind>{HapticKind::ImpactLight, HapticKind::ImpactMedium, HapticKind::ImpactHeavy,
                                 HapticKind::NotificationSuccess, HapticKind::NotificationWarning,
                                 HapticKind::NotificationError, HapticKind::SelectionChange, HapticKind::ImpactLight}));
    using C = RecordingHaptics::Call;
    const auto& e = rec.recorder().entries;
    // Eight played kinds plus Setup, Prepare and Release make eleven. The check is fatal because
    // the reads below need those entries to exist.
    ASSERT_EQ(e.size(), 11u);
    EXPECT_EQ(e.front().call, C::Setup);
    EXPECT_EQ(e[1].call, C::Prepare);
    EXPECT_EQ(e.back().call, C::Release);
  }
  EXPECT_EQ(&Haptics::device(), before) << "the previous device is back after the test";
}

TEST(Haptics, InstallingNothingPutsThePlatformDefaultBack) {
  auto previous = Haptics::Install(std::make_unique<RecordingHaptics>());
  // Install hands back the device it replaces, so this holds the recorder put in one line earlier.
  auto recorder = Haptics::Install(nullptr);
  EXPECT_NE(dynamic_cast<RecordingHaptics*>(recorder.get()), nullptr);
  EXPECT_EQ(dynamic_cast<RecordingHaptics*>(&Haptics::device()), nullptr);
  Haptics::ImpactHeavy();  // the desktop default takes it silently
  Haptics::Install(std::move(previous));
}

int Total(HapticKind k) {
  auto p = VibrationPattern(k);
  return std::accumulate(p.begin(), p.end(), 0);
}

TEST(Haptics, VibrationPatternsAreShortTapsThatGrowWithStrength) {
  std::set<std::string_view> names;
  for (HapticKind k : kAll) {
    auto p = VibrationPattern(k);
    ASSERT_FALSE(p.empty()) << HapticKindName(k);
    // Vibrations and pauses alternate, starting with a vibration: one entry is a single pulse,
    // three are pulse, pause, pulse. An even length would end on a useless pause.
    EXPECT_EQ(p.size() % 2, 1u) << HapticKindName(k) << ": a pattern ends on a vibration";
    for (int ms : p) EXPECT_GT(ms, 0) << HapticKindName(k);
    EXPECT_LE(Total(k), 300) << HapticKindName(k) << " is a tap, not a buzz";
    names.insert(HapticKindName(k));
  }
  // The set drops duplicates, so the sizes match only when every kind has its own name.
  EXPECT_EQ(names.size(), std::size(kAll));
  EXPECT_LT(Total(HapticKind::ImpactLight), Total(HapticKind::ImpactMedium));
  EXPECT_LT(Total(HapticKind::ImpactMedium), Total(HapticKind::ImpactHeavy));
  EXPECT_LE(Total(HapticKind::SelectionChange), Total(HapticKind::ImpactLight));
  // Notifications are felt as separate pulses, unlike impacts.
  for (HapticKind k : {HapticKind::NotificationSuccess, HapticKind::NotificationWarning, HapticKind::NotificationError})
    EXPECT_GE(VibrationPattern(k).size(), 3u) << HapticKindName(k);
}

}  // namespace
}  // namespace ss
