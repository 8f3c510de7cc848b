#include "platform/audio/AudioSource.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"

namespace ss {
namespace {
double Now() { return Engine::current() ? Engine::current()->unscaledTime() : 0.0; }
}  // namespace

// A copy gets the settings, not the device voice nor the playback.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other), clip_(other.clip_), volume_(other.volume_), pitch_(other.pitch_), loop_(other.loop_) {}

AudioSource::~AudioSource() { ReleaseVoice(); }

bool AudioSource::EnsureVoice() {
  if (voice_ != 0 && voiceGeneration_ == Audio::generation()) return true;
  voice_ = Audio::CreateSource();
  voiceGeneration_ = Audio::generation();
  return voice_ != 0;
}

void AudioSource::ReleaseVoice() {
  if (voice_ != 0 && voiceGeneration_ == Audio::generation()) Audio::DestroySource(voice_);
  voice_ = 0;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  if (clip == clip_) return;
  Stop();
  if (voice_ != 0 && voiceGeneration_ == Audio::generation()) alSourcei(voice_, AL_BUFFER, 0);
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (voice_ != 0 && voiceGeneration_ == Audio::generation()) alSourcef(voice_, AL_GAIN, volume_);
}

void AudioSource::SetPitch(float pitch) {
  // Re-base the muted clock so the position so far is kept at the old speed.
  if (started_ && isPlaying()) {
    double position = playbackTime();
    pitch_ = std::clamp(pitch, 0.05f, 4.0f);
    startTime_ = Now() - position / pitch_;
  } else {
    pitch_ = std::clamp(pitch, 0.05f, 4.0f);
  }
  if (voice_ != 0 && voiceGeneration_ == Audio::generation()) alSourcef(voice_, AL_PITCH, pitch_);
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  if (voice_ != 0 && voiceGeneration_ == Audio::generation()) alSourcei(voice_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
}

void AudioSource::Play() {
  // A source on an inactive object (or disabled) is silent, as it would be stopped the
  // moment it was deactivated anyway.
  if (!clip_ || !isActiveAndEnabled()) return;
  started_ = true;
  startTime_ = Now();
  if (!EnsureVoice()) return;
  unsigned buffer = clip_->deviceBuffer();
  if (buffer == 0) return;
  alSourceStop(voice_);  // rewinds: Play always starts from the beginning
  alSourcei(voice_, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcef(voice_, AL_GAIN, volume_);
  alSourcef(voice_, AL_PITCH, pitch_);
  alSourcei(voice_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
  alSourcePlay(voice_);
}

void AudioSource::Stop() {
  started_ = false;
  if (voice_ != 0 && voiceGeneration_ == Audio::generation()) alSourceStop(voice_);
}

bool AudioSource::isPlaying() const {
  if (!started_ || !clip_) return false;
  if (voice_ != 0 && voiceGeneration_ == Audio::generation()) {
    ALint state = AL_STOPPED;
    alGetSourcei(voice_, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
  }
  // Muted (or no voice to be had): the clip plays on the engine's clock.
  return loop_ || (Now() - startTime_) * pitch_ < clip_->length();
}

double AudioSource::playbackTime() const {
  if (!isPlaying()) return 0;
  if (voice_ != 0 && voiceGeneration_ == Audio::generation()) {
    ALfloat seconds = 0;
    alGetSourcef(voice_, AL_SEC_OFFSET, &seconds);
    return seconds;
  }
  double t = (Now() - startTime_) * pitch_;
  double length = clip_->length();
  return loop_ && length > 0 ? std::fmod(t, length) : t;
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { ReleaseVoice(); }

}  // namespace ss
