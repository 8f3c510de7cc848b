// Scripted input: the file format, its faults reported as one line, and events reaching
// Input in the frame they name.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputReplay.h"
#include "support/TempDir.h"

namespace ss {
namespace {

// The file lists its events out of frame order, so this passes only if Parse sorts by frame and
// keeps the order of equal frames. Two events name frame 10 and two name frame 50. Counting from
// 0, the file's entries 1, 5, 2, 0, 3, 4 become e[0] to e[5].
TEST(InputReplay, ParsesEveryEventTypeInFrameOrder) {
  std::string error;
  auto replay = InputReplay::Parse(R"({"events":[
      {"frame":40,"type":"up","x":540,"y":1700},
      {"frame":10,"type":"down","x":540,"y":1700.5},
      {"frame":20,"type":"move","x":0,"y":1920},
      {"frame":50,"type":"key","key":"1","action":"press"},
      {"frame":50,"type":"key","key":"Escape","action":"release"},
      {"frame":10,"type":"key","key":"a","action":"press"}]})",
                                   &error);
  ASSERT_TRUE(replay) << error;
  const auto& e = replay->events();
  ASSERT_EQ(e.size(), 6u);
  std::vector<std::int64_t> frames;
  for (const auto& r : e) frames.push_back(r.frame);
  EXPECT_EQ(frames, (std::vector<std::int64_t>{10, 10, 20, 40, 50, 50}));
  // Within a frame the file's order holds.
  EXPECT_EQ(e[0].event.kind, InputEventKind::PointerDown);
  // The fraction in the script's y must survive parsing. 1700.5 has an exact float value, so the
  // comparison needs no tolerance.
  EXPECT_EQ(e[0].event.position, Vector2(540, 1700.5f));
  EXPECT_EQ(e[1].event.kind, InputEventKind::KeyPress);
  EXPECT_EQ(e[1].event.key, Key::A);
  EXPECT_EQ(e[2].event.kind, InputEventKind::PointerMove);
  // 0 and 1920 lie on the border of what is accepted. The table of faults below refuses a y of -1
  // and an x of 1081.
  EXPECT_EQ(e[2].event.position, Vector2(0, 1920));
  EXPECT_EQ(e[3].event.kind, InputEventKind::PointerUp);
  EXPECT_EQ(e[4].event.key, Key::Digit1);
  EXPECT_EQ(e[5].event.kind, InputEventKind::KeyRelease);
  EXPECT_EQ(e[5].event.key, Key::Escape);
  // The highest frame counts here, not the frame of the entry written last in the file, which is
  // 10.
  EXPECT_EQ(replay->lastFrame(), 50);
}

// Checks scrolls twice: first as Parse stores them, then as a running engine hands them out. The
// script leaves frames 1 and 2 empty so that the second half also shows a frame without a scroll.
TEST(InputReplay, ScrollsCarryTheirPlaceAndNotches) {
  std::string error;
  auto replay = InputReplay::Parse(R"({"events":[
      {"frame":3,"type":"scroll","x":540,"y":900,"dy":2.5},
      {"frame":4,"type":"scroll","x":10,"y":20,"dx":-1},
      {"frame":5,"type":"scroll","x":10,"y":20,"dy":-100,"dx":100}]})",
                                   &error);
  ASSERT_TRUE(replay) << error;
  const auto& e = replay->events();
  ASSERT_EQ(e.size(), 3u);
  for (const auto& r : e) EXPECT_EQ(r.event.kind, InputEventKind::PointerScroll);
  EXPECT_EQ(e[0].event.position, Vector2(540, 900));
  EXPECT_EQ(e[0].event.scroll, Vector2(0, 2.5f));
  EXPECT_EQ(e[1].event.scroll, Vector2(-1, 0)) << "an absent axis is no turn";
  EXPECT_EQ(e[2].event.scroll, Vector2(100, -100)) << "both ends of the range are taken";

  // Played, the notches of a frame reach the pointer and the UI's router in that frame.
  Engine engine;
  InputModule& input = engine.module<InputModule>();
  std::vector<Vector2> routed;
  // The lambda writes to routed by reference. Because routed is declared first, it is destroyed
  // after this Registration and outlives the lambda's use of it.
  Registration router = input.SetPointerRouter([&](const InputEvent& ev) {
    if (ev.kind == InputEventKind::PointerScroll) routed.push_back(ev.scroll);
    // The router answers false to each event, and the pointer is still expected to show the same
    // scrolls below.
    return false;
  });
  // This moves the contents out of replay, and e was obtained from replay, so the checks on e have
  // to stand before this line.
  input.SetReplay(std::make_unique<InputReplay>(std::move(*replay)));
  std::vector<Vector2> seen;
  for (int i = 0; i < 5; ++i) {
    // Five ticks run frames 1 to 5, the last of which is the script's last, so seen[i] belongs to
    // frame i + 1.
    engine.tick(1.0f / 60);
    seen.push_back(Input::raw().scroll);
  }
  // A scroll lasts for its own frame and does not add up: frame 4 shows {-1, 0}, where a running
  // sum would show {-1, 2.5}. The list of routed scrolls is shorter because it gets an entry per
  // scroll event, not per frame.
  EXPECT_EQ(seen, (std::vector<Vector2>{{0, 0}, {0, 0}, {0, 2.5f}, {-1, 0}, {100, -100}}));
  EXPECT_EQ(routed, (std::vector<Vector2>{{0, 2.5f}, {-1, 0}, {100, -100}}));
  EXPECT_FALSE(Input::GetPointer()) << "a scroll is no press";
}

TEST(InputReplay, AnEmptyScriptIsValid) {
  std::string error;
  auto replay = InputReplay::Parse(R"({"events":[]})", &error);
  ASSERT_TRUE(replay) << error;
  // With no events left to deliver, the replay counts as finished before a single tick has run.
  EXPECT_TRUE(replay->finished());
}

// A whole script as text, and a piece of the message that its refusal must contain.
struct BadScript {
  const char* text;
  const char* mentions;
};

// The table also fixes the borders of the format. Frame 0 is refused, so frames count from 1, and
// a frame must be a whole number, not 2.5 or "3". A scroll of 101 is refused where the test above
// accepts 100. Events are numbered from 0 in messages, so a fault in the second one reads "event
// 1".
TEST(InputReplay, FaultsGiveOneLineNamingTheProblem) {
  const std::vector<BadScript> cases = {
      {"", "not valid JSON"},
      {R"({"events":[{"frame":1,)", "not valid JSON"},
      {R"([1,2])", "\"events\" array"},
      {R"({"events":{}})", "\"events\" array"},
      {R"({"events":[5]})", "event 0 is not an object"},
      {R"({"events":[{"type":"down","x":1,"y":1}]})", "\"frame\""},
      {R"({"events":[{"frame":0,"type":"down","x":1,"y":1}]})", "\"frame\""},
      {R"({"events":[{"frame":"3","type":"down","x":1,"y":1}]})", "\"frame\""},
      {R"({"events":[{"frame":2.5,"type":"down","x":1,"y":1}]})", "\"frame\""},
      {R"({"events":[{"frame":1,"type":"down","x":1,"y":1},{"frame":2,"type":"tap","x":1,"y":1}]})",
       "event 1: unknown type \"tap\""},
      {R"({"events":[{"frame":1,"type":"down","y":1}]})", "\"x\""},
      {R"({"events":[{"frame":1,"type":"down","x":1081,"y":1}]})", "\"x\""},
      {R"({"events":[{"frame":1,"type":"up","x":5,"y":-1}]})", "\"y\""},
      {R"({"events":[{"frame":1,"type":"move","x":5,"y":"top"}]})", "\"y\""},
      {R"({"events":[{"frame":1,"type":"key","key":"F13","action":"press"}]})", "unknown key \"F13\""},
      {R"({"events":[{"frame":1,"type":"key","action":"press"}]})", "\"key\""},
      {R"({"events":[{"frame":1,"type":"key","key":"1"}]})", "\"action\""},
      {R"({"events":[{"frame":1,"type":"key","key":"1","action":"hold"}]})", "\"action\""},
      {R"({"events":[{"frame":1,"type":"scroll","y":1,"dy":1}]})", "\"x\""},
      {R"({"events":[{"frame":1,"type":"scroll","x":1,"y":1,"dy":"down"}]})", "\"dy\" must be a number"},
      {R"({"events":[{"frame":1,"type":"scroll","x":1,"y":1,"dy":101}]})", "\"dy\" = 101 is outside"},
      {R"({"events":[{"frame":1,"type":"scroll","x":1,"y":1,"dx":-1e30}]})", "\"dx\""},
      // Numbers a double cannot hold are refused by the JSON reader itself, with an exception.
      {R"({"events":[{"frame":1,"type":"down","x":1e999,"y":1}]})", "1e999"},
      {R"({"events":[{"frame":-1e400,"type":"down","x":1,"y":1}]})", "-1e400"},
  };
  for (const auto& c : cases) {
    std::string error;
    std::optional<InputReplay> replay;
    // An exception from the JSON reader has to become an ordinary error message inside Parse. The
    // result is assigned to a variable declared outside the macro so that the next check can still
    // see it.
    EXPECT_NO_THROW(replay = InputReplay::Parse(c.text, &error)) << c.text;
    EXPECT_FALSE(replay) << c.text;
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test for the prefix.
    EXPECT_EQ(error.rfind("input replay: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << c.text << " -> " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
  }
}

// Covers a file that is not there and one that is read but refused. In the second case the message
// must hold both the file's name and the reason, so neither may replace the other.
TEST(InputReplay, LoadNamesTheFile) {
  test::TempDir dir;
  std::string error;
  EXPECT_FALSE(InputReplay::Load(dir.str() + "/missing.json", &error));
  EXPECT_NE(error.find("missing.json"), std::string::npos) << error;

  std::string bad = dir.str() + "/bad.json";
  // The stream is a temporary, destroyed at the end of this statement, so the text is flushed and
  // the file closed before Load opens it. The frame is valid, which leaves the absent type as the
  // fault to report.
  std::ofstream(bad) << "{\"events\":[{\"frame\":1}]}";
  EXPECT_FALSE(InputReplay::Load(bad, &error));
  EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
  EXPECT_NE(error.find("\"type\""), std::string::npos) << error;
}

// What Input showed after each frame.
struct Seen {
  // down and up are true only in the frame of the press or the release. held is true from the
  // press onwards and already false in the frame of the release.
  bool down, up, held;
  Vector2 position;
  // The key pair follows the same rule: a press in frame 4 and a release in frame 6 give key1Down
  // in frame 4 alone and key1Held up to frame 5.
  bool key1Down, key1Held;
};

TEST(InputReplay, EventsReachInputInTheFrameTheyName) {
  test::TempDir dir;
  std::string path = dir.str() + "/script.json";
  std::ofstream(path) << R"({"events":[
      {"frame":2,"type":"down","x":100,"y":200},
      {"frame":3,"type":"move","x":150,"y":250},
      {"frame":4,"type":"up","x":160,"y":260},
      {"frame":4,"type":"key","key":"1","action":"press"},
      {"frame":6,"type":"key","key":"1","action":"release"}]})";
  std::string error;
  auto replay = InputReplay::Load(path, &error);
  ASSERT_TRUE(replay) << error;

  Engine engine;
  InputModule& input = engine.module<InputModule>();
  input.SetReplay(std::make_unique<InputReplay>(std::move(*replay)));
  std::vector<Seen> seen;
  // Seven ticks go one frame past the script's last event, to show that nothing lingers or repeats
  // once it has run out.
  for (int i = 0; i < 7; ++i) {
    engine.tick(1.0f / 60);
    // Input shows the state of the latest frame only, so each frame must be recorded before the
    // next tick replaces it.
    seen.push_back({Input::GetPointerDown(), Input::GetPointerUp(), Input::GetPointer(), Input::pointerPosition(),
                    Input::GetKeyDown(Key::Digit1), Input::GetKey(Key::Digit1)});
  }
  // seen[i] is frame i + 1.
  EXPECT_FALSE(seen[0].down || seen[0].held);
  EXPECT_TRUE(seen[1].down);
  EXPECT_TRUE(seen[1].held);
  EXPECT_EQ(seen[1].position, Vector2(100, 200));
  EXPECT_FALSE(seen[2].down);
  EXPECT_TRUE(seen[2].held);
  EXPECT_EQ(seen[2].position, Vector2(150, 250));
  // Frame 4 names two events, the pointer's release and the key's press, and both must arrive in
  // that one tick.
  EXPECT_TRUE(seen[3].up);
  EXPECT_FALSE(seen[3].held);
  EXPECT_EQ(seen[3].position, Vector2(160, 260));
  EXPECT_TRUE(seen[3].key1Down);
  EXPECT_FALSE(seen[4].key1Down);
  // Frame 5 has no event of its own: the key stays held from frame 4 while its press is no longer
  // new.
  EXPECT_TRUE(seen[4].key1Held);
  EXPECT_FALSE(seen[5].key1Held);
  EXPECT_FALSE(seen[6].up || seen[6].down || seen[6].held);
  // The replay is asked for through the module, since the local one was moved from when it was
  // installed.
  EXPECT_TRUE(input.replay()->finished());
}

TEST(InputReplay, FramesNumberFromTheEnginesCountEvenAfterEarlierFrames) {
  // A replay installed after some frames ran still keys on the engine's frame count;
  // events whose frame has passed arrive at once rather than being lost.
  std::string error;
  auto replay = InputReplay::Parse(R"({"events":[
      {"frame":2,"type":"key","key":"Space","action":"press"},
      {"frame":6,"type":"down","x":1,"y":1}]})",
                                   &error);
  ASSERT_TRUE(replay) << error;
  Engine engine;
  InputModule& input = engine.module<InputModule>();
  // These ticks bring the engine to frame 4, so the Space event of frame 2 is already overdue when
  // the replay is installed.
  for (int i = 0; i < 4; ++i) engine.tick(0.01f);
  input.SetReplay(std::make_unique<InputReplay>(std::move(*replay)));
  engine.tick(0.01f);  // frame 5
  // The late event still counts as a fresh press in the frame that delivers it. The event for
  // frame 6 must not be swept along with it, so the pointer stays up for one more tick.
  EXPECT_TRUE(Input::GetKeyDown(Key::Space));
  EXPECT_FALSE(Input::GetPointerDown());
  engine.tick(0.01f);  // frame 6
  EXPECT_TRUE(Input::GetPointerDown());
}

}  // namespace
}  // namespace ss
