#include "services/SoundManager_KVPLD.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"

namespace ss {
namespace {
constexpr const char* kMusic = "BGM";
}  // namespace

void SoundManager_KVPLD::Awake() {
  // A copy made by a later scene load leaves before it makes any source: the survivor's
  // sources keep playing undisturbed.
  if (!ClaimSingleInstance(_soundManager, this)) return;
  for (Sound_KVPLD& sound : sounds_KVPLD) {
    auto* source = gameObject()->AddComponent<AudioSource>();
    source->SetClip(sound.clip);
    source->SetVolume(sound.volume);
    source->SetPitch(sound.pitch);
    source->SetLoop(sound.loop);
    sound.source = source;
  }
}

void SoundManager_KVPLD::Start() {
  // The removed copy still gets its Start in the frame before its removal.
  if (_soundManager.get() != this) return;
  play(kMusic);
}

AudioSource* SoundManager_KVPLD::SourceOf(const std::string& name) {
  for (Sound_KVPLD& sound : sounds_KVPLD)
    if (sound.name == name) return sound.source.get();
  Log::Error("SoundManager_KVPLD.sounds_KVPLD: no sound named \"" + name + "\" is configured; nothing plays");
  return nullptr;
}

void SoundManager_KVPLD::play(const std::string& name) {
  if (AudioSource* source = SourceOf(name)) source->Play();
}

void SoundManager_KVPLD::stop(const std::string& name) {
  if (AudioSource* source = SourceOf(name)) source->Stop();
}

}  // namespace ss
