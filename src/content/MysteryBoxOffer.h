#pragma once
// When the mystery box is offered and what its buttons do around the controller's own
// handlers. The box is offered on the home screen of every level that follows a third
// finished level (stored level 4, 7, 10 …), a moment after the screen shows and only
// while no level is played and no other panel is open. Its open button opens it; once
// its gems have landed the double button (when "double_tpql" is ready) and the next
// button show; next closes the panel, and the level goes on from its home screen.
#include <cstdint>

#include "platform/core/GameObject.h"

namespace ss {

class gameManager;
class mysteryBox;

class MysteryBoxOffer final : public Component {
  SS_COMPONENT(MysteryBoxOffer)

 public:
  static constexpr float kOfferDelay = 1.0f;  // after the home screen shows (and is pictured)
  // After the open press: the clip (0.45 s) and the slowest gem (1.1 s) are done.
  static constexpr float kRevealDelay = 1.7f;

  Ref<gameManager> gm;
  Ref<mysteryBox> box;
  Ref<GameObject> gemCounter;  // where the gems land

  static bool OfferedAt(std::int32_t storedLevel);

  // The open button: the controller opens the box; the way on shows once it has paid.
  void Open();

 protected:
  void Start() override;

 private:
  void Offer();
  void Reveal();
};

}  // namespace ss
