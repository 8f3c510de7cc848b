#pragma once
// The mystery box's gift box: it pays a gem reward with a fountain. Each spawn pops the
// box, raises a "+n" label over it and bursts n gem icons out of it that fly one by one
// to the gem counter, each adding one gem as it lands. The reward is drawn at the first
// spawn and paid again, unchanged, by every later one (the doubled prize).
//
// The open clip of the box's Animator calls spawnGems through the event "spawnGems" the
// box registers for; the controller's playMysteryBoxAnimation calls it directly once the
// box is open.
#include "core/GemFountain.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registration.h"

namespace ss {

class gameManager;

class mysteryBox final : public GemFountain {
  SS_COMPONENT(mysteryBox)

 public:
  mysteryBox() = default;
  // A copy listens to its own animator once it starts.
  mysteryBox(const mysteryBox& other);

  static constexpr const char* kOpenEvent = "spawnGems";
  static constexpr float kOpenedScale = 15;
  static constexpr float kBurstSpread = 200;  // units either way of the spawn point
  static inline const Vector3 kSpawnPoint{0, 250, 0};

  int minGems = 5, maxGems = 10;  // the reward is in [minGems, maxGems)
  Ref<GameObject> gemPrefab;
  Ref<GameObject> amountPrefab;  // carries a Label
  Ref<GameObject> destinationT;  // the gem counter
  Ref<GameObject> parent;        // screen-space container of the label and the icons
  Ref<gameManager> gameManagerScript;
  int reward = -1;  // not drawn yet

  void spawnGems() override;

 protected:
  void Start() override;

 private:
  void SpawnLabel();
  void SpawnGem(GameObject& container, Vector3 landing);
  // Where the gem counter is, in the container's local space.
  Vector3 Landing(const GameObject& container) const;

  Registration openEvent_;
};

}  // namespace ss
