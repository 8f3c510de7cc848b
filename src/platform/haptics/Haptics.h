#pragma once
// Haptic feedback: impacts in three strengths, notifications, selection changes. The
// browser vibrates (where the device can), the desktop has nothing to shake, and tests
// record what was asked.
#include <memory>
#include <string_view>
#include <vector>

namespace ss {

enum class HapticKind {
  ImpactLight,
  ImpactMedium,
  ImpactHeavy,
  NotificationSuccess,
  NotificationWarning,
  NotificationError,
  SelectionChange,
};

std::string_view HapticKindName(HapticKind kind);

class HapticDevice {
 public:
  virtual ~HapticDevice() = default;
  virtual void Play(HapticKind kind) = 0;
  // Phones warm their haptic engine up before use and release it after; elsewhere these
  // do nothing.
  virtual void Setup() {}
  virtual void Prepare() {}
  virtual void Release() {}
};

// Desktop, headless: nothing to shake.
class SilentHaptics final : public HapticDevice {
 public:
  void Play(HapticKind) override {}
};

// The browser: navigator.vibrate with a short pattern per kind (silently nothing where
// the browser or device cannot vibrate).
class BrowserHaptics final : public HapticDevice {
 public:
  void Play(HapticKind kind) override;
};

// Tests: keeps every request in order.
class RecordingHaptics final : public HapticDevice {
 public:
  enum class Call { Play, Setup, Prepare, Release };
  struct Entry {
    Call call;
    HapticKind kind;  // for Play
    bool operator==(const Entry&) const = default;
  };
  void Play(HapticKind kind) override { entries.push_back({Call::Play, kind}); }
  void Setup() override { entries.push_back({Call::Setup, HapticKind::SelectionChange}); }
  void Prepare() override { entries.push_back({Call::Prepare, HapticKind::SelectionChange}); }
  void Release() override { entries.push_back({Call::Release, HapticKind::SelectionChange}); }
  // The kinds played, in order.
  std::vector<HapticKind> played() const;
  std::vector<Entry> entries;
};

// Vibration pattern for a kind, in milliseconds (on, off, on, …).
std::vector<int> VibrationPattern(HapticKind kind);

// The process-wide haptic device (the platform's default until one is installed).
class Haptics {
 public:
  static HapticDevice& device();
  // Installs a device (null: the platform default). Returns the one it replaces.
  static std::unique_ptr<HapticDevice> Install(std::unique_ptr<HapticDevice> device);
  static std::unique_ptr<HapticDevice> PlatformDefault();

  static void ImpactLight() { device().Play(HapticKind::ImpactLight); }
  static void ImpactMedium() { device().Play(HapticKind::ImpactMedium); }
  static void ImpactHeavy() { device().Play(HapticKind::ImpactHeavy); }
  static void NotificationSuccess() { device().Play(HapticKind::NotificationSuccess); }
  static void NotificationWarning() { device().Play(HapticKind::NotificationWarning); }
  static void NotificationError() { device().Play(HapticKind::NotificationError); }
  static void SelectionChange() { device().Play(HapticKind::SelectionChange); }
  static void Setup() { device().Setup(); }
  static void Prepare() { device().Prepare(); }
  static void Release() { device().Release(); }
};

// Installs a recording device for the life of a test and puts the previous one back.
class ScopedRecordingHaptics {
 public:
  ScopedRecordingHaptics();
  ~ScopedRecordingHaptics();
  ScopedRecordingHaptics(const ScopedRecordingHaptics&) = delete;
  ScopedRecordingHaptics& operator=(const ScopedRecordingHaptics&) = delete;
  RecordingHaptics& recorder() { return *recorder_; }

 private:
  RecordingHaptics* recorder_;
  std::unique_ptr<HapticDevice> previous_;
};

}  // namespace ss
