#pragma once
// The sound output. One device for the whole process (OpenAL on desktop and in the
// browser). When no output can be opened — no sound card, a machine without audio — the
// device is muted: sources still play, stop and report isPlaying on the engine's clock,
// they just make no sound.
#include <cstdint>
#include <optional>
#include <string>

namespace ss {

class Audio {
 public:
  // Opens the default output (or the named one; tests name a missing one to get a
  // muted device). Reopens when already open. False when muted.
  static bool Open(std::optional<std::string> deviceName = std::nullopt);
  // A muted device on purpose: headless runs make no sound, and their sources then follow
  // the engine's fixed-step clock, so a run is the same every time.
  static void OpenMuted(const std::string& reason);
  // Releases every device source and buffer; sources and clips make new ones on their
  // next play.
  static void Close();
  // Opens the default output on first use.
  static void EnsureOpen();
  static bool isOpen();
  static bool muted();
  // "OpenAL Soft: No Output", "muted (no audio output)".
  static const std::string& description();

  static float masterVolume();
  // Clamped to [0, 1].
  static void SetMasterVolume(float volume);

  // Bumped by every Open and Close: device objects made under another generation are
  // gone.
  static std::uint32_t generation();

  // Device objects, for AudioClip and AudioSource. 0 when muted or out of sources.
  static unsigned CreateSource();
  static void DestroySource(unsigned source);
  static unsigned CreateBuffer(const std::int16_t* samples, std::size_t count, int channels, int sampleRate);
  static void DestroyBuffer(unsigned buffer);
};

}  // namespace ss
