/*
 * Checks PCM samples before a clip exists, then uploads them to the audio device on demand. A
 * buffer number counts only with the device generation it was made under, so the destructor and
 * deviceBuffer compare both before using it.
 */
#include "platform/audio/AudioClip.h"

#include "platform/audio/Audio.h"
#include "platform/log/Log.h"

namespace ss {

std::shared_ptr<AudioClip> AudioClip::FromPcm16(std::string name, std::vector<std::int16_t> samples, int channels,
                                                int sampleRate) {
  if (channels != 1 && channels != 2) {
    Log::Error("audio clip \"" + name + "\": " + std::to_string(channels) + " channels; only mono and stereo play");
    return nullptr;
  }
  if (sampleRate < 8000 || sampleRate > 192000) {
    Log::Error("audio clip \"" + name + "\": sample rate " + std::to_string(sampleRate) +
               " Hz is outside 8000..192000");
    return nullptr;
  }
  // Needs the channel check above, since zero channels would divide by zero. Five stereo samples
  // leave a remainder of 1 and are refused; mono always passes, as does an empty list.
  if (samples.size() % static_cast<std::size_t>(channels) != 0) {
    Log::Error("audio clip \"" + name + "\": stereo samples must come in left/right pairs");
    return nullptr;
  }
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  clip->samples_ = std::move(samples);
  clip->channels_ = channels;
  clip->sampleRate_ = sampleRate;
  return clip;
}

AudioClip::~AudioClip() {
  if (buffer_ != 0 && bufferGeneration_ == Audio::generation()) Audio::DestroyBuffer(buffer_);
}

unsigned AudioClip::deviceBuffer() {
  // A stored 0 never matches, so a muted or failed upload is tried again on the next call.
  if (buffer_ != 0 && bufferGeneration_ == Audio::generation()) return buffer_;
  buffer_ = Audio::CreateBuffer(samples_.data(), samples_.size(), channels_, sampleRate_);
  bufferGeneration_ = Audio::generation();
  return buffer_;
}

}  // namespace ss
