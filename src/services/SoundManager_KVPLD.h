#pragma once
// Plays and stops the scene's configured sounds by name, one audio source each, on its
// own object. One instance for the whole run: it survives the scene loads of the levels
// and the copy a later load makes removes itself, so the music started with the first
// scene plays on from level to level without starting over.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "services/Sound_KVPLD.h"

namespace ss {

class SoundManager_KVPLD final : public Component {
  SS_COMPONENT(SoundManager_KVPLD)

 public:
  // The live instance (empty before the first game scene and after its engine is gone).
  static inline Ref<SoundManager_KVPLD> _soundManager;

  // Set in the scene; every name the game plays must be here.
  std::vector<Sound_KVPLD> sounds_KVPLD;

  // The first sound of that name, from its beginning (also when it is already playing).
  void play(const std::string& name);
  void stop(const std::string& name);
  // A button binding that plays nothing.
  void PlayBtn() {}

 protected:
  void Awake() override;
  // Starts the background music.
  void Start() override;

 private:
  // The source of the first sound named `name`; null, with an error line naming it, when
  // no such sound is configured.
  AudioSource* SourceOf(const std::string& name);
};

}  // namespace ss
