#pragma once
// What the game shows, as probes (platform/app/Probe.h) for whatever drives it from
// outside: the browser test reads them through the page, a headless run's report lists
// them. Each is set when it changes, never rewritten frame after frame:
//   game.screen        home, pouring, finished (the cream done, the panel not yet open),
//                      match, finishing (after the reward)
//   game.level         the level being played; game.levelLabel the label's text
//   game.money         the money the controller holds, as a number; game.gems the gems
//   game.unlockedCones the unlocked cone ids as stored, ascending, comma-separated (read
//                      again whenever the screen changes, not every frame)
//   game.album         the levels the album lists, in its order, comma-separated
//   game.gallery       the number of gallery entries
//   game.pourButton0…2, game.collectButton, game.tripleButton, game.levelLabelRect,
//   game.matchCard     where each was last laid out while shown: "x,y,w,h" in
//                      reference pixels (1080 × 1920, y down), what a pointer presses
#include <array>
#include <cstddef>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Rect.h"

namespace ss {

class GameObject;
class gameManager;

class GameProbes final : public Component {
  SS_COMPONENT(GameProbes)

 public:
  Ref<gameManager> gm;

  // Adds the probes to the game scene, on an object of their own.
  static void Install(gameManager& gm);

 protected:
  void LateUpdate() override;

 private:
  // The places probed, by slot: the three pour buttons, then the rest in the order above.
  static constexpr int kPlaces = 7;
  void Place(int slot, const char* name, GameObject* go);
  // The archive's and the store's values: album and gallery when their counts change, the
  // unlocked cones when `screenChanged`.
  void Stored(gameManager& g, bool screenChanged);

  std::string screen_;
  int level_ = -1;
  double money_ = -1;
  double gems_ = -1;
  std::size_t album_ = static_cast<std::size_t>(-1);
  int gallery_ = -1;
  std::string levelLabel_;
  bool matchSeen_ = false;
  std::array<Rect, kPlaces> places_{};
};

}  // namespace ss
