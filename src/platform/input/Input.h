#pragma once
// Pointer and keyboard input, sampled once per frame at step 2 of the frame. Shells (and
// the replay) queue events between frames; OnInput applies the queue in order, so a press
// and a release that arrive within one frame are both seen that frame.
//
// The UI sees pointer events first: a router installed by the UI system is called for
// every pointer event while the queue is applied and says whether a press hit a UI
// element. The game's reads (Input::GetPointerDown …) then leave out a press the UI took,
// from its down to its up; the raw state keeps everything.
#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/Registration.h"
#include "platform/input/InputEvent.h"

namespace ss {

class InputReplay;

struct PointerState {
  Vector2 position;    // last known, reference pixels
  bool down = false;   // went down this frame
  bool up = false;     // went up this frame
  bool held = false;   // down at the end of the frame
  bool moved = false;  // position changed this frame
  Vector2 scroll;      // notches scrolled this frame (see InputEvent::scroll)
  // The press now held (or the last one, once released) hit a UI element.
  bool pressOnUI = false;
};

class InputModule final : public EngineModule {
 public:
  // Events beyond this between two frames are dropped (with one warning): a stalled
  // frame must not grow memory without bound.
  static constexpr std::size_t kQueueCapacity = 256;

  InputModule();
  ~InputModule() override;

  void PushPointerDown(Vector2 reference);
  void PushPointerUp(Vector2 reference);
  // Successive moves between frames are merged into one.
  void PushPointerMove(Vector2 reference);
  // The wheel turned over `reference` by `notches` (clipped to ±kMaxScrollNotches);
  // successive scrolls between frames add up into one.
  void PushPointerScroll(Vector2 reference, Vector2 notches);
  void PushKey(Key key, bool pressed);
  // One typed character; ignored unless IsTypedCharacter.
  void PushText(char32_t character);
  void Push(const InputEvent& event);
  std::size_t queued() const { return count_; }
  std::size_t dropped() const { return dropped_; }

  // Returns true when a pointer press landed on a UI element. Called for every pointer
  // event (moves and releases too, for drags), in order, during OnInput. One router at a
  // time: a new one replaces the last, whose handle then ends nothing; the router stays
  // while its handle does (the handle may end, or a new router come, while it runs).
  using PointerRouter = std::function<bool(const InputEvent&)>;
  Registration SetPointerRouter(PointerRouter router);
  bool hasPointerRouter() const { return routerId_ != 0; }

  // Replayed events join the queue at the start of the frame whose number they name.
  void SetReplay(std::unique_ptr<InputReplay> replay);
  const InputReplay* replay() const { return replay_.get(); }

  ModuleRank rank() const override { return ModuleRank::Input; }
  void OnInput() override;

  const PointerState& pointer() const { return pointer_; }
  // Presses since the module was made (pointer downs; new key downs): the browser page and
  // tests read them to see that input arrives at all.
  std::uint64_t pointerPresses() const { return pointerPresses_; }
  std::uint64_t keyPresses() const { return keyPresses_; }
  bool keyDown(Key k) const { return Valid(k) && keyDown_[Index(k)]; }
  bool keyHeld(Key k) const { return Valid(k) && keyHeld_[Index(k)]; }
  bool keyUp(Key k) const { return Valid(k) && keyUp_[Index(k)]; }
  // The characters typed this frame, in order (at most kMaxTypedPerFrame; more are dropped).
  static constexpr std::size_t kMaxTypedPerFrame = 64;
  std::u32string_view typed() const { return {typed_.data(), typedCount_}; }

 private:
  static bool Valid(Key k) { return static_cast<std::size_t>(k) < kKeyCount && k != Key::None; }
  static std::size_t Index(Key k) { return static_cast<std::size_t>(k); }
  void Apply(const InputEvent& e);
  bool Route(const InputEvent& e);

  std::array<InputEvent, kQueueCapacity> queue_{};
  std::size_t count_ = 0;
  std::size_t dropped_ = 0;
  bool warnedDrop_ = false;
  PointerRouter router_;
  std::uint64_t routerId_ = 0;  // 0: none
  std::uint64_t nextRouterId_ = 1;
  std::unique_ptr<InputReplay> replay_;
  PointerState pointer_;
  std::uint64_t pointerPresses_ = 0, keyPresses_ = 0;
  std::bitset<kKeyCount> keyDown_, keyHeld_, keyUp_;
  std::array<char32_t, kMaxTypedPerFrame> typed_{};
  std::size_t typedCount_ = 0;
  // Last member: expires first, so a router handle ending after this module does nothing.
  RegistrationToken registrations_;
};

// Reads of the current engine's input, as game code uses them. Everything is false (and
// the position zero) when the engine has no input module.
namespace Input {
InputModule* module();
// The primary pointer (mouse button or first touch), leaving out a press the UI took.
bool GetPointerDown();
bool GetPointerUp();
bool GetPointer();
Vector2 pointerPosition();
// The current or last press hit a UI element.
bool pointerOverUI();
// The pointer exactly as the device reported it.
PointerState raw();
bool GetKeyDown(Key key);
bool GetKey(Key key);
bool GetKeyUp(Key key);
// The characters typed this frame (empty without an input module).
std::u32string_view typedText();
// The platform back key: Escape on desktop and in the browser.
bool GetBackKeyDown();
}  // namespace Input

}  // namespace ss
