// Input edges within and across frames, the UI's first look at pointer events, the queue
// bound, and the mappings of surfaces and key names.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"

namespace ss {
namespace {

// Feeds events into the input module's queue, ticks the engine and reads the result through the
// static Input functions. Pushing alone changes nothing the tests read as state: the tick drains
// the queue, offers pointer events to the router and sets the edges and held flags for that frame.
// Edges such as down and up are gone after the next tick, while held state and position carry on.
// The last two tests need no engine, as they check pure mappings from surface positions and key
// names.
constexpr float kDt = 1.0f / 60;

TEST(InputState, DownAndUpInOneFrameAreBothSeen) {
  Engine engine;
  InputModule& input = engine.module<InputModule>();
  input.PushPointerDown({540, 1700});
  input.PushPointerUp({540, 1700});
  input.PushKey(Key::Digit1, true);
  input.PushKey(Key::Digit1, false);
  engine.tick(kDt);
  EXPECT_TRUE(Input::GetPointerDown());
  EXPECT_TRUE(Input::GetPointerUp());
  // Held reflects the end of the frame, after both events, so it is already false although both
  // edges are set.
  EXPECT_FALSE(Input::GetPointer());
  EXPECT_TRUE(Input::GetKeyDown(Key::Digit1));
  EXPECT_TRUE(Input::GetKeyUp(Key::Digit1));
  EXPECT_FALSE(Input::GetKey(Key::Digit1));
  // A tick with nothing queued still clears the edges of the frame before.
  engine.tick(kDt);
  EXPECT_FALSE(Input::GetPointerDown());
  EXPECT_FALSE(Input::GetPointerUp());
  EXPECT_FALSE(Input::GetKeyDown(Key::Digit1));
  EXPECT_FALSE(Input::GetKeyUp(Key::Digit1));
}

TEST(InputState, EdgesLastOneFrameAndHeldLastsUntilRelease) {
  Engine engine;
  InputModule& input = engine.module<InputModule>();
  // Rows: what to push before the frame; what the frame shows.
  struct Step {
    std::vector<InputEvent> push;
    bool down, up, held;
  };
  // The steps run in order on one module, so each expectation depends on the state left by the
  // steps above it.
  const std::vector<Step> steps = {
      {{{InputEventKind::PointerDown, {10, 20}, Key::None}}, true, false, true},
      {{}, false, false, true},
      {{{InputEventKind::PointerMove, {30, 40}, Key::None}}, false, false, true},
      {{{InputEventKind::PointerUp, {30, 40}, Key::None}}, false, true, false},
      {{}, false, false, false},
      // A release with no press (it went down outside the window) is no release.
      {{{InputEventKind::PointerUp, {1, 1}, Key::None}}, false, false, false},
      // Up then down in one frame: a release and a new press.
      {{{InputEventKind::PointerDown, {5, 5}, Key::None}}, true, false, true},
      {{{InputEventKind::PointerUp, {5, 5}, Key::None}, {InputEventKind::PointerDown, {6, 6}, Key::None}},
       true,
       true,
       true},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    for (const auto& e : steps[i].push) input.Push(e);
    engine.tick(kDt);
    EXPECT_EQ(Input::GetPointerDown(), steps[i].down) << "step " << i;
    EXPECT_EQ(Input::GetPointerUp(), steps[i].up) << "step " << i;
    EXPECT_EQ(Input::GetPointer(), steps[i].held) << "step " << i;
  }
  // The position is that of the last event handled, the second press of the final step.
  EXPECT_EQ(Input::pointerPosition(), Vector2(6, 6));
  // Steps 0, 6 and 7 each hold one press. The stray release in step 5 adds none.
  EXPECT_EQ(input.pointerPresses(), 3u);
}

TEST(InputState, ScrollsOfAFrameAddUpWithinTheirBound) {
  Engine engine;
  InputModule& input = engine.module<InputModule>();
  struct Row {
    const char* name;
    std::vector<Vector2> pushed;
    Vector2 seen;
    // Events waiting before the tick. It is 1 even for three pushes, because scrolls in a row
    // merge into one queued event.
    std::size_t queued;
  };
  // Bad components are dropped one by one: a turn of (nan, 2) reads as (0, 2), so the good axis
  // still counts.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<Row> rows = {
      {"one notch", {{0, 1}}, {0, 1}, 1},
      {"a touchpad's many small ones", {{0.25f, 0.5f}, {0.25f, 0.5f}, {0, 0.5f}}, {0.5f, 1.5f}, 1},
      {"a wild device is clipped", {{1e9f, -1e9f}}, {kMaxScrollNotches, -kMaxScrollNotches}, 1},
      {"and so is their sum", {{0, 90}, {0, 90}}, {0, kMaxScrollNotches}, 1},
      {"not a number is no turn", {{nan, 2}}, {0, 2}, 1},
  };
  // All rows share one engine. Each tick must use up its row's scroll, or the remainder would show
  // in the next row's sum.
  for (const Row& r : rows) {
    for (Vector2 n : r.pushed) input.PushPointerScroll({300, 400}, n);
    EXPECT_EQ(input.queued(), r.queued) << r.name;
    engine.tick(kDt);
    EXPECT_EQ(Input::raw().scroll, r.seen) << r.name;
    // A scroll also moves the pointer to where it happened, without pressing it.
    EXPECT_EQ(Input::pointerPosition(), Vector2(300, 400)) << r.name;
    EXPECT_FALSE(Input::GetPointerDown() || Input::GetPointer()) << r.name;
  }
  engine.tick(kDt);
  EXPECT_EQ(Input::raw().scroll, Vector2(0, 0)) << "a frame without scrolling reads none";
}

TEST(InputState, KeyRepeatIsNotANewPress) {
  Engine engine;
  InputModule& input = engine.module<InputModule>();
  input.PushKey(Key::Escape, true);
  engine.tick(kDt);
  EXPECT_TRUE(Input::GetBackKeyDown());
  // The key is still held from the frame before, so this push makes no new down edge and leaves
  // the press count alone.
  input.PushKey(Key::Escape, true);  // the system repeating a held key
  engine.tick(kDt);
  EXPECT_FALSE(Input::GetBackKeyDown());
  EXPECT_TRUE(Input::GetKey(Key::Escape));
  input.PushKey(Key::Escape, false);
  input.PushKey(Key::Escape, false);  // a second release changes nothing
  engine.tick(kDt);
  EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
  EXPECT_FALSE(Input::GetKey(Key::Escape));
  // Keys are independent.
  EXPECT_FALSE(Input::GetKeyUp(Key::Enter));
  // Three frames and two down events, yet one press: only a change from up to down counts.
  EXPECT_EQ(input.keyPresses(), 1u);
}

TEST(InputState, ThePressTheUITakesIsHiddenFromTheGameButNotFromTheRawState) {
  Engine engine;
  InputModule& input = engine.module<InputModule>();
  // Records what the router was offered, to show that it still gets the move and the release of a
  // press it has taken.
  std::vector<InputEventKind> routed;
  // A UI button covering the lower half of the reference screen.
  Registration router = input.SetPointerRouter([&](const InputEvent& e) {
    routed.push_back(e.kind);
    // Returning true claims the event for the UI. The first press at y 1700 is claimed; the later
    // one at y 300 is not.
    return e.position.y > 960;
  });

  input.PushPointerDown({540, 1700});
  engine.tick(kDt);
  EXPECT_FALSE(Input::GetPointerDown());
  EXPECT_TRUE(Input::pointerOverUI());
  // The raw state ignores the router's claim, so code that needs the physical pointer can still
  // see the press.
  EXPECT_TRUE(Input::raw().down);
  // At y 100 the router returns false, but ownership was settled by the press, so the game must
  // not suddenly see a held pointer it never saw go down.
  input.PushPointerMove({540, 100});  // dragging off the button keeps the press the UI's
  engine.tick(kDt);
  EXPECT_FALSE(Input::GetPointer());
  EXPECT_TRUE(Input::raw().held);
  input.PushPointerUp({540, 100});
  engine.tick(kDt);
  // The release goes with its press: the game would otherwise get an up edge without a down edge.
  EXPECT_FALSE(Input::GetPointerUp());
  EXPECT_TRUE(Input::raw().up);
  EXPECT_EQ(routed, (std::vector<InputEventKind>{InputEventKind::PointerDown, InputEventKind::PointerMove,
                                                 InputEventKind::PointerUp}));

  // A press that misses the UI belongs to the game.
  input.PushPointerDown({540, 300});
  engine.tick(kDt);
  EXPECT_TRUE(Input::GetPointerDown());
  EXPECT_FALSE(Input::pointerOverUI());
  input.PushPointerUp({540, 300});
  engine.tick(kDt);
  EXPECT_TRUE(Input::GetPointerUp());
}

TEST(InputState, WithoutAnInputModuleEverythingReadsAsIdle) {
  Engine engine;
  engine.tick(kDt);
  // The module exists only once the engine is asked for it, which this test never does. The static
  // readers then fall back to idle values.
  EXPECT_EQ(Input::module(), nullptr);
  EXPECT_FALSE(Input::GetPointerDown());
  EXPECT_FALSE(Input::GetKey(Key::A));
  EXPECT_EQ(Input::pointerPosition(), Vector2());
}

TEST(InputState, TheQueueIsBoundedAndMovesMerge) {
  Engine engine;
  InputModule& input = engine.module<InputModule>();
  // Moves in a row collapse into the newest, so a fast mouse takes one place in the queue, here
  // ending at (999, 0).
  for (int i = 0; i < 1000; ++i) input.PushPointerMove({float(i), 0});
  EXPECT_EQ(input.queued(), 1u);
  LogCapture log;
  // Down and up alternate and do not merge, so each key event needs a place of its own.
  for (std::size_t i = 0; i < InputModule::kQueueCapacity + 10; ++i) input.PushKey(Key::A, i % 2 == 0);
  EXPECT_EQ(input.queued(), InputModule::kQueueCapacity);
  // The merged move already holds one place, leaving kQueueCapacity - 1 for keys. Of
  // kQueueCapacity + 10 pushes, 11 find no room.
  EXPECT_EQ(input.dropped(), 11u);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "one warning, not one per event";
  engine.tick(kDt);
  EXPECT_EQ(input.queued(), 0u);
  // The move was queued first and survives, which shows that a full queue refuses new events and
  // does not push out old ones.
  EXPECT_EQ(Input::pointerPosition(), Vector2(999, 0));
}

// A point on a surface of the given size, and where it should land in the 1080 by 1920 reference
// frame.
struct SurfaceCase {
  float x, y, width, height;
  Vector2 expected;
};

TEST(InputState, SurfacePositionsMapIntoReferencePixels) {
  // The frame is scaled to fit and centred. On 2000 by 1920 the scale is 1 and each side margin is
  // (2000 - 1080) / 2 = 460, so x 1000 becomes 540. Points in a margin are not clamped: x 0
  // becomes -460.
  const std::vector<SurfaceCase> cases = {
      {0, 0, 1080, 1920, {0, 0}},
      {1080, 1920, 1080, 1920, {1080, 1920}},
      {270, 480, 540, 960, {540, 960}},  // the desktop window at half size
      {135, 900, 540, 960, {270, 1800}},
      // A surface wider than 9:16 shows the frame centred with side margins.
      {1000, 960, 2000, 1920, {540, 960}},
      {460, 0, 2000, 1920, {0, 0}},
      {0, 0, 2000, 1920, {-460, 0}},
      // Taller than 9:16: margins above and below.
      {540, 240, 1080, 2400, {540, 0}},
  };
  for (const auto& c : cases) {
    Vector2 r = SurfaceToReference(c.x, c.y, c.width, c.height);
    EXPECT_NEAR(r.x, c.expected.x, 1e-3) << c.x << "," << c.y << " on " << c.width << "x" << c.height;
    EXPECT_NEAR(r.y, c.expected.y, 1e-3) << c.x << "," << c.y << " on " << c.width << "x" << c.height;
  }
}

TEST(InputKeys, NamesAndBrowserCodesMapToKeys) {
  struct NameCase {
    const char* text;
    Key key;
  };
  // Names match in any letter case but must match whole: "ENTER" works, "Escapee" does not.
  // Unknown or empty text gives Key::None.
  for (const NameCase& c : std::vector<NameCase>{{"1", Key::Digit1},
                                                 {"0", Key::Digit0},
                                                 {"a", Key::A},
                                                 {"Z", Key::Z},
                                                 {" ", Key::Space},
                                                 {"space", Key::Space},
                                                 {"Escape", Key::Escape},
                                                 {"esc", Key::Escape},
                                                 {"ENTER", Key::Enter},
                                                 {"Left", Key::Left},
                                                 {"F1", Key::None},
                                                 {"", Key::None},
                                                 {"?", Key::None},
                                                 {"Escapee", Key::None}})
    EXPECT_EQ(KeyFromName(c.text), c.key) << '"' << c.text << '"';

  // Browser codes are matched with their case, so "KeyQ" is a key and "Keya" is not. Number pad
  // codes share the key of their main counterpart, and a bare prefix such as "Key" or "Arrow"
  // gives None.
  for (const NameCase& c : std::vector<NameCase>{{"Digit1", Key::Digit1},
                                                 {"Numpad7", Key::Digit7},
                                                 {"KeyQ", Key::Q},
                                                 {"Escape", Key::Escape},
                                                 {"Enter", Key::Enter},
                                                 {"NumpadEnter", Key::Enter},
                                                 {"Space", Key::Space},
                                                 {"ArrowLeft", Key::Left},
                                                 {"ArrowDown", Key::Down},
                                                 {"Backspace", Key::Backspace},
                                                 {"ShiftLeft", Key::None},
                                                 {"Key", Key::None},
                                                 {"Keya", Key::None},
                                                 {"DigitX", Key::None},
                                                 {"Arrow", Key::None},
                                                 {"F5", Key::None}})
    EXPECT_EQ(KeyFromDomCode(c.text), c.key) << c.text;

  // Every named key survives the trip through its name.
  for (std::size_t code = 1; code < kKeyCount; ++code) {
    Key k = static_cast<Key>(code);
    // Codes without a name of their own read as "None" and have no name to map back from.
    if (KeyName(k) == "None") continue;
    EXPECT_EQ(KeyFromName(KeyName(k)), k) << KeyName(k);
  }
}

}  // namespace
}  // namespace ss
