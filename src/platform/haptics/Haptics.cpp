#include "platform/haptics/Haptics.h"

#include <array>
#include <span>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace ss {
namespace {

// Short enough to feel like a tap, not a buzz; notifications are two or three taps.
// Phones ignore pulses much below 10 ms, so the lightest kinds stay at 8–12 ms.
constexpr std::array<int, 1> kLight = {10};
constexpr std::array<int, 1> kMedium = {20};
constexpr std::array<int, 1> kHeavy = {35};
constexpr std::array<int, 3> kSuccess = {15, 60, 25};
constexpr std::array<int, 3> kWarning = {25, 80, 25};
constexpr std::array<int, 5> kError = {40, 50, 40, 50, 40};
constexpr std::array<int, 1> kSelection = {8};

std::span<const int> PatternOf(HapticKind kind) {
  switch (kind) {
    case HapticKind::ImpactLight:
      return kLight;
    case HapticKind::ImpactMedium:
      return kMedium;
    case HapticKind::ImpactHeavy:
      return kHeavy;
    case HapticKind::NotificationSuccess:
      return kSuccess;
    case HapticKind::NotificationWarning:
      return kWarning;
    case HapticKind::NotificationError:
      return kError;
    case HapticKind::SelectionChange:
      return kSelection;
  }
  return kLight;
}

std::unique_ptr<HapticDevice>& Slot() {
  static std::unique_ptr<HapticDevice> slot = Haptics::PlatformDefault();
  return slot;
}

}  // namespace

std::string_view HapticKindName(HapticKind kind) {
  switch (kind) {
    case HapticKind::ImpactLight:
      return "impact light";
    case HapticKind::ImpactMedium:
      return "impact medium";
    case HapticKind::ImpactHeavy:
      return "impact heavy";
    case HapticKind::NotificationSuccess:
      return "notification success";
    case HapticKind::NotificationWarning:
      return "notification warning";
    case HapticKind::NotificationError:
      return "notification error";
    case HapticKind::SelectionChange:
      return "selection change";
  }
  return "unknown";
}

std::vector<int> VibrationPattern(HapticKind kind) {
  auto p = PatternOf(kind);
  return {p.begin(), p.end()};
}

void BrowserHaptics::Play(HapticKind kind) {
#ifdef __EMSCRIPTEN__
  auto p = PatternOf(kind);
  // The page may not allow vibration (no user gesture yet, a desktop browser): the call
  // then returns false and nothing happens, which is what the game wants. The script is
  // tokenised as C++, so it avoids the strict operators (a formatter splits them).
  EM_ASM(
      {
        if (typeof navigator == 'object' && navigator.vibrate) {
          var pattern = [];
          for (var i = 0; i < $1; ++i) pattern.push(HEAP32[($0 >> 2) + i]);
          try {
            navigator.vibrate(pattern);
          } catch (e) {
          }
        }
      },
      p.data(), static_cast<int>(p.size()));
#else
  (void)kind;
#endif
}

std::vector<HapticKind> RecordingHaptics::played() const {
  std::vector<HapticKind> out;
  for (const auto& e : entries)
    if (e.call == Call::Play) out.push_back(e.kind);
  return out;
}

std::unique_ptr<HapticDevice> Haptics::PlatformDefault() {
#ifdef __EMSCRIPTEN__
  return std::make_unique<BrowserHaptics>();
#else
  return std::make_unique<SilentHaptics>();
#endif
}

HapticDevice& Haptics::device() { return *Slot(); }

std::unique_ptr<HapticDevice> Haptics::Install(std::unique_ptr<HapticDevice> device) {
  auto previous = std::move(Slot());
  Slot() = device ? std::move(device) : PlatformDefault();
  return previous;
}

ScopedRecordingHaptics::ScopedRecordingHaptics() {
  auto recorder = std::make_unique<RecordingHaptics>();
  recorder_ = recorder.get();
  previous_ = Haptics::Install(std::move(recorder));
}

ScopedRecordingHaptics::~ScopedRecordingHaptics() { Haptics::Install(std::move(previous_)); }

}  // namespace ss
