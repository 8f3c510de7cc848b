// The haptic controller and the sound manager of the scene "game". Both survive the scene
// loads: the first level's pair plays on, and the pair every later load builds removes
// itself as it wakes.
//
// The sounds as configured here:
//   "BGM"           the background tune, looped, volume 0.35, pitch 1: under everything,
//                   never in the way of the pour
//   "MakeIceCream"  the pouring whoosh, looped while a pour button is held, volume 0.6,
//                   pitch 1.05 (a touch brighter than the clip, so it reads over the music)
#include "content/GameScene.h"
#include "services/SoundClips.h"
#include "services/SoundManager_KVPLD.h"
#include "services/iOSHapticController.h"

namespace ss {

void BuildFeedbackServices() {
  GameObject::Create("iOSHapticController")->AddComponent<iOSHapticController>();

  auto* sounds = GameObject::Create("SoundManager_KVPLD");
  // Inactive while configured: the manager makes its sources when it wakes.
  sounds->SetActive(false);
  auto* manager = sounds->AddComponent<SoundManager_KVPLD>();
  manager->sounds_KVPLD = {
      {.name = "BGM", .clip = SoundClips::Bgm(), .volume = 0.35f, .pitch = 1.0f, .loop = true},
      {.name = "MakeIceCream", .clip = SoundClips::MakeIceCream(), .volume = 0.6f, .pitch = 1.05f, .loop = true},
  };
  sounds->SetActive(true);
}

}  // namespace ss
