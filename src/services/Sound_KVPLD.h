#pragma once
// One sound the scene configures for the sound manager: the name it is played by, its
// clip and how it plays. The manager makes its source when it is created.
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Object.h"

namespace ss {

struct Sound_KVPLD {
  std::string name;
  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  // Made by the manager, not configured.
  Ref<AudioSource> source;
};

}  // namespace ss
