#pragma once
// Plays one clip at a volume and pitch, once or looped. On a muted device the source
// keeps time on the engine's unscaled clock, so isPlaying() means the same either way.
#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace ss {

class AudioSource final : public Component {
  SS_COMPONENT(AudioSource)
 public:
  AudioSource() = default;
  AudioSource(const AudioSource& other);
  ~AudioSource() override;

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // Stops a playing clip first.
  void SetClip(std::shared_ptr<AudioClip> clip);
  float volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to [0, 1]
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);  // clamped to [0.05, 4]; also the playback speed
  bool loop() const { return loop_; }
  void SetLoop(bool loop);

  // From the beginning, also when already playing. Nothing happens without a clip or
  // while the source is not active and enabled.
  void Play();
  void Stop();
  bool isPlaying() const;
  // Seconds into the clip (at pitch 1), wrapped when looping; 0 when stopped.
  double playbackTime() const;

 protected:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool EnsureVoice();
  void ReleaseVoice();

  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  // The device voice (0: none yet, or the device is muted) and the device generation it
  // belongs to.
  unsigned voice_ = 0;
  std::uint32_t voiceGeneration_ = 0;
  // The engine clock of the muted device: when playback started, in unscaled seconds.
  bool started_ = false;
  double startTime_ = 0;
};

}  // namespace ss
