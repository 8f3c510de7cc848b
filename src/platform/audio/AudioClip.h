#pragma once
// A sound as 16-bit PCM, mono or stereo. The clip keeps its samples so the audio device
// can upload them again after it was reopened; the device buffer is made on first play.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ss {

class AudioClip {
 public:
  // Interleaved samples when stereo. Null (and an error line) for a channel count other
  // than 1 or 2, a sample rate outside 8000..192000 Hz, or a sample count that does not
  // fill whole frames.
  static std::shared_ptr<AudioClip> FromPcm16(std::string name, std::vector<std::int16_t> samples, int channels,
                                              int sampleRate);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  std::size_t frameCount() const { return samples_.size() / static_cast<std::size_t>(channels_); }
  // Seconds at pitch 1.
  double length() const { return static_cast<double>(frameCount()) / sampleRate_; }
  const std::vector<std::int16_t>& samples() const { return samples_; }

  // The device buffer holding the samples, uploaded on first use after each device open;
  // 0 when the device is muted or the upload failed.
  unsigned deviceBuffer();

 private:
  AudioClip() = default;
  std::string name_;
  std::vector<std::int16_t> samples_;
  int channels_ = 1;
  int sampleRate_ = 22050;
  unsigned buffer_ = 0;
  std::uint32_t bufferGeneration_ = 0;  // device generation the buffer belongs to
};

}  // namespace ss
