// Typed characters: the replay's "text" events become one character each in their frame,
// control characters and over-long texts are refused with the event named; the input
// module hands a frame's characters out that frame only and drops untypeable ones.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputReplay.h"

namespace ss {
namespace {

TEST(InputText, ReplayTextEventsTypeOneCharacterEach) {
  std::string error;
  auto replay = InputReplay::Parse(
      R"({"events":[{"frame":3,"type":"text","text":"a#9"},{"frame":2,"type":"text","text":"冰é"},
                    {"frame":3,"type":"key","key":"Enter","action":"press"}]})",
      &error);
  ASSERT_TRUE(replay) << error;
  std::u32string typed;
  std::vector<std::int64_t> frames;
  for (const ReplayEvent& e : replay->events())
    if (e.event.kind == InputEventKind::Text) {
      typed += e.event.character;
      frames.push_back(e.frame);
    }
  EXPECT_EQ(typed, U"冰éa#9");
  EXPECT_EQ(frames, (std::vector<std::int64_t>{2, 2, 3, 3, 3}));
  // The key after the text in the same frame keeps its place after it.
  EXPECT_EQ(replay->events().back().event.kind, InputEventKind::KeyPress);
}

TEST(InputText, ReplayRefusesWhatCannotBeTyped) {
  struct Case {
    const char* json;
    const char* error;
  };
  const std::string longText(257, 'x');
  const std::string tooLong = R"({"events":[{"frame":1,"type":"text","text":")" + longText + R"("}]})";
  const Case cases[] = {
      {R"({"events":[{"frame":1,"type":"text"}]})", "event 0: \"text\" must be a string"},
      {R"({"events":[{"frame":1,"type":"text","text":5}]})", "event 0: \"text\" must be a string"},
      {R"({"events":[{"frame":1,"type":"move","x":1,"y":1},{"frame":1,"type":"text","text":"a\nb"}]})",
       "event 1: \"text\" has a character that cannot be typed at byte 1"},
      {R"({"events":[{"frame":1,"type":"text","text":"\u0007"}]})", "cannot be typed at byte 0"},
      {tooLong.c_str(), "event 0: \"text\" is longer than 256 characters"},
      {R"({"events":[{"frame":1,"type":"typing","text":"a"}]})", "(down, up, move, scroll, key or text)"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(InputReplay::Parse(c.json, &error)) << c.json;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  std::string error;
  EXPECT_TRUE(InputReplay::Parse(R"({"events":[{"frame":1,"type":"text","text":""}]})", &error)) << error;
}

TEST(InputText, AFramesCharactersAreItsOwn) {
  Engine engine;
  InputModule& input = engine.module<InputModule>();
  input.PushText(U'f');
  input.PushText(U'\n');     // a key, not text
  input.PushText(0x7F);      // delete
  input.PushText(0xD800);    // half a surrogate pair
  input.PushText(0x110000);  // beyond Unicode
  input.PushText(U'冰');
  engine.tick(1.0f / 60);
  EXPECT_EQ(std::u32string(Input::typedText()), U"f冰");
  engine.tick(1.0f / 60);
  EXPECT_TRUE(Input::typedText().empty());
  for (int i = 0; i < 70; ++i) input.PushText(U'a');
  engine.tick(1.0f / 60);
  EXPECT_EQ(Input::typedText().size(), InputModule::kMaxTypedPerFrame);
}

}  // namespace
}  // namespace ss
