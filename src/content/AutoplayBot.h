#pragma once
// Plays the level on screen as a player would, for --autoplay: it presses and releases the
// pour buttons through the input module (pointer events at the buttons' places on screen,
// and the pour keys for a second button held at the same time), then takes a reward on the
// match panel. The scene reloads for every level, and with it the bot; AutoplayRun keeps
// the run's record and tells the shell when the levels asked for are played.
//
// The pour follows the level's targets: the scored taps one after another in tap order,
// each for its share of the shape's revolutions by target (the pour the target models are
// made from) and never released before its target is met; the last one is held until the
// machine finishes. Where the level asks for a mix (its hint to hold two buttons is
// shown) the first two scored taps pour together for their joint share.
//
// With --autoplay-all, between levels it uses the rest of the game now and then, by the stored level's number,
// so a long run goes through all of it: the shop (a cone when the gems allow, the free
// gems' video, the shop upgrade), the wheel (a spin for stars or the free video, the prize
// taken), the album and the gallery, and the match card's decorate button. Red-envelope
// windows are answered as a player would: the envelope claimed, a withdrawal tried, the
// window closed. Each use is counted in the run's record (AutoplayRun::Count).
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/math/Vector.h"

namespace ss {

class CreamDispenser;
class CreamMachine;
class GameObject;
class gameManager;

class AutoplayBot final : public Component {
  SS_COMPONENT(AutoplayBot)

 public:
  // Waits, in seconds of game time, that let each screen be seen (and pictured).
  static constexpr float kHomeSeconds = 0.6f;      // the level's home screen before the first press
  static constexpr float kFinishedSeconds = 0.5f;  // the finished ice cream before the panel
  // The match panel's count-ups (2 s at 100 %) and its three stars (0.65 s apart) are done.
  static constexpr float kMatchSettleSeconds = 2.6f;
  static constexpr float kFinishingSeconds = 3.2f;  // after the reward: the pick-up and the coins
  static constexpr float kHandedSeconds = 1.4f;     // after the reward: the customer holds the ice cream
  // The mystery box's gems are in mid-flight this long after its open button is pressed.
  static constexpr float kFountainSeconds = 1.05f;
  // A press that has not taken hold of its button after this many frames means something
  // covers the button: the run fails instead of waiting for its frame limit.
  static constexpr int kPressFrames = 3;
  // Real seconds an ad card is looked at before its close button is pressed.
  static constexpr float kAdCardSeconds = 0.8f;
  // Real seconds a red-envelope window is looked at before its button is pressed.
  static constexpr float kEnvelopeSeconds = 0.8f;

  // What the bot does on the home screen and the match card of stored level `level`
  // (the schedule that spreads the game's parts over a run).
  struct Visits {
    bool shop = false, upgrade = false, wheel = false, album = false, gallery = false, withdraw = false,
         decorate = false;
  };
  static Visits VisitsAt(int level);

  // One step of the pour: taps held together (the second -1 when alone), released once
  // each has its target and the machine has turned `untilRevolutions`.
  struct PourStep {
    int first = 0;
    int second = -1;
    float untilRevolutions = 0;
  };
  // The pour of the level on the controller; the last step is held to the end.
  static std::vector<PourStep> PlanPour(const gameManager& gm);

  Ref<gameManager> gm;

  // Adds the bot to the game scene when the run plays by itself (--autoplay above 0).
  static void Install(gameManager& gm);

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  Routine Play();
  Routine PourLevel();
  Routine TakeReward();
  // Opens the mystery box when the level's home screen offers it and goes on past it.
  Routine TakeMysteryBox();
  // Takes the before-level prop the first pour may bring (the game stands still while it
  // is offered): its video, or the way past it should the video not pay.
  Routine TakePropOffer();
  Routine Click(GameObject* button);
  // The home screen's visits of this level (VisitsAt).
  Routine VisitPanels();
  // Opens a popup with its home button, uses it (the shop: a cone and the free gems; the
  // wheel: a spin and its prize; others: a look) and closes it at its close button.
  Routine VisitPopup(const char* buttonName, Ref<GameObject> gameManager::*panel, const char* feature);
  Routine ClickWhenFree(GameObject* button);
  // An ad or a red-envelope window is over the game: the routines wait for it to go.
  bool Blocked() const;
  // Answers a red-envelope window that is up (on real time, like the ad cards).
  void TendRedEnvelope();
  bool EnvelopeUp() const;

  bool Ready() const;
  CreamDispenser* Dispenser() const;
  CreamMachine* Machine() const;
  float Revolutions() const;
  int TotalRevolutions() const;
  bool StepDone(const PourStep& step) const;
  bool Completed() const;

  // The primary pointer down on / up from a button; a pour key down / up for a tap.
  bool PointerDown(GameObject* button);
  void PointerUp();
  void KeyDown(int tap);
  void KeyUp();
  // Presses the close button of an ad card covering the game (not of a rewarded video
  // still counting down).
  void CloseAdCard();
  // Stops the run with a reason (a button that does not answer, a scene without its parts).
  void Fail(const std::string& why);

  std::vector<PourStep> plan_;
  Vector2 pointerAt_;
  bool pointerHeld_ = false;
  int keyHeld_ = -1;
  bool pouringMarked_ = false;
  bool failed_ = false;
  float adSeconds_ = 0;
  bool closingAd_ = false;
  float envelopeSeconds_ = 0;
  bool envelopeHeld_ = false;
  bool withdrew_ = false;       // the withdrawal window up now was asked to pay out
  bool pressingWithdraw_ = false;
  Ref<GameObject> envelopeHost_;
};

}  // namespace ss
