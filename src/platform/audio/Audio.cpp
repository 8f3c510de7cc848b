/*
 * Owns the OpenAL device and context and hands out ids for sources and buffers, recording each one
 * so that Close can free it. The state is closed, open with sound, or open but muted; when muted,
 * the create calls return 0 and the destroy calls do nothing, so callers need no special case.
 * Creating a source or buffer opens the default device if nothing is open yet. The master volume
 * outlasts Close and is applied again by the next Open.
 */
#include "platform/audio/Audio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <vector>

#include "platform/log/Log.h"

namespace ss {
namespace {

struct AudioState {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool open = false;
  bool muted = true;
  float masterVolume = 1.0f;
  // Goes up each time an open device or muted session is closed. A changed number means that ids
  // obtained earlier are dead, even if the new device hands out the same values.
  std::uint32_t generation = 1;
  std::string description = "not open";
  // Everything made on the device, so Close can free it even while components that own
  // them still live.
  std::vector<ALuint> sources;
  std::vector<ALuint> buffers;
  bool warnedOutOfSources = false;
};

// Never destroyed: clips cached in static asset tables are freed at exit, after this
// file's statics would be, and still ask for the device generation.
AudioState& S() {
  static AudioState* s = new AudioState();
  return *s;
}

void Erase(std::vector<ALuint>& list, ALuint id) {
  auto it = std::find(list.begin(), list.end(), id);
  // Order does not matter in these lists, so the last id fills the gap and nothing has to shift.
  if (it != list.end()) {
    *it = list.back();
    list.pop_back();
  }
}

}  // namespace

bool Audio::Open(std::optional<std::string> deviceName) {
  Close();
  AudioState& s = S();
  // Set before the device is tried, so a failure leaves the state open and muted. EnsureOpen then
  // does not try, and warn, again at every sound.
  s.open = true;
  s.muted = true;
  s.warnedOutOfSources = false;
  s.device = alcOpenDevice(deviceName ? deviceName->c_str() : nullptr);
  if (!s.device) {
    s.description = "muted (no audio output)";
    Log::Warning(
        "audio: no output device could be opened; the game runs muted (set ALSOFT_DRIVERS=null for a "
        "silent device that still plays)");
    return false;
  }
  s.context = alcCreateContext(s.device, nullptr);
  if (!s.context || !alcMakeContextCurrent(s.context)) {
    if (s.context) alcDestroyContext(s.context);
    alcCloseDevice(s.device);
    s.context = nullptr;
    s.device = nullptr;
    s.description = "muted (no audio context)";
    Log::Warning("audio: the output device gave no context; the game runs muted");
    return false;
  }
  s.muted = false;
  const ALCchar* name = alcGetString(s.device, ALC_DEVICE_SPECIFIER);
  const ALchar* renderer = alGetString(AL_RENDERER);
  s.description = std::string(renderer ? renderer : "OpenAL") + ": " + (name ? name : "default output");
  alListenerf(AL_GAIN, s.masterVolume);
  Log::Info("audio: " + s.description);
  return true;
}

void Audio::OpenMuted(const std::string& reason) {
  Close();
  AudioState& s = S();
  s.open = true;
  s.muted = true;
  s.description = "muted (" + reason + ")";
}

void Audio::Close() {
  AudioState& s = S();
  if (!s.open) return;
  if (!s.muted) {
    // OpenAL refuses to delete a buffer that is still attached to a source, so sources are
    // stopped, detached and deleted first. The context goes last, as the calls above need it
    // current, and the device can close only after its context is destroyed.
    for (ALuint src : s.sources) {
      alSourceStop(src);
      alSourcei(src, AL_BUFFER, 0);
    }
    if (!s.sources.empty()) alDeleteSources(static_cast<ALsizei>(s.sources.size()), s.sources.data());
    if (!s.buffers.empty()) alDeleteBuffers(static_cast<ALsizei>(s.buffers.size()), s.buffers.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(s.context);
    alcCloseDevice(s.device);
  }
  s.sources.clear();
  s.buffers.clear();
  s.context = nullptr;
  s.device = nullptr;
  s.open = false;
  s.muted = true;
  s.description = "not open";
  ++s.generation;
}

void Audio::EnsureOpen() {
  if (!S().open) Open();
}
bool Audio::isOpen() { return S().open; }
bool Audio::muted() { return S().muted; }
const std::string& Audio::description() { return S().description; }
float Audio::masterVolume() { return S().masterVolume; }

void Audio::SetMasterVolume(float volume) {
  AudioState& s = S();
  s.masterVolume = std::clamp(volume, 0.0f, 1.0f);
  if (s.open && !s.muted) alListenerf(AL_GAIN, s.masterVolume);
}

std::uint32_t Audio::generation() { return S().generation; }

unsigned Audio::CreateSource() {
  EnsureOpen();
  AudioState& s = S();
  if (s.muted) return 0;
  // Clears an error left by an earlier call, so the test below sees only what alGenSources did.
  alGetError();
  ALuint src = 0;
  alGenSources(1, &src);
  if (alGetError() != AL_NO_ERROR || src == 0) {
    // The device has a fixed number of voices; a source without one plays silently.
    if (!s.warnedOutOfSources) {
      s.warnedOutOfSources = true;
      Log::Warning("audio: the device has no more sources; further sounds play silently");
    }
    return 0;
  }
  s.sources.push_back(src);
  return src;
}

void Audio::DestroySource(unsigned source) {
  AudioState& s = S();
  if (source == 0 || s.muted) return;
  // Ids missing from the list, such as those Close has already freed, are ignored, so destroying
  // one twice does no harm.
  if (std::find(s.sources.begin(), s.sources.end(), source) == s.sources.end()) return;
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, 0);
  ALuint id = source;
  alDeleteSources(1, &id);
  Erase(s.sources, id);
}

unsigned Audio::CreateBuffer(const std::int16_t* samples, std::size_t count, int channels, int sampleRate) {
  EnsureOpen();
  AudioState& s = S();
  if (s.muted || count == 0) return 0;
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) return 0;
  // count is the number of 16-bit values over both channels, not of stereo pairs: 1000 stereo
  // values are 2000 bytes and 500 moments of sound. Channel counts other than 2 are passed as
  // mono.
  alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples,
               static_cast<ALsizei>(count * sizeof(std::int16_t)), sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    Log::Error("audio: the device refused a clip's samples; it plays silently");
    return 0;
  }
  // Recorded only once the samples are in; a buffer that failed above has already been deleted and
  // must not be freed again by Close.
  s.buffers.push_back(buffer);
  return buffer;
}

void Audio::DestroyBuffer(unsigned buffer) {
  AudioState& s = S();
  if (buffer == 0 || s.muted) return;
  if (std::find(s.buffers.begin(), s.buffers.end(), buffer) == s.buffers.end()) return;
  ALuint id = buffer;
  alDeleteBuffers(1, &id);
  Erase(s.buffers, id);
}

}  // namespace ss
