// The events file: records in the order sent, written once at the end of each frame,
// every label escaped into valid JSON, and the file rotated at its size limit with only
// the last full file kept.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "services/EventsFile.h"
#include "support/TempDir.h"

namespace ss {
namespace {

using nlohmann::json;

// Binary mode keeps every byte but the line feed that getline takes off. A file that does not
// exist gives no lines, which is what the first frame of the order test relies on, and an
// unfinished last line counts as a line.
std::vector<std::string> Lines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Parsing throws on a line that is not valid JSON, so a damaged line fails the test that reads it.
// A file with a cut line has to be read through Lines instead.
std::vector<json> Records(const std::string& path) {
  std::vector<json> records;
  for (const auto& line : Lines(path)) records.push_back(json::parse(line));
  return records;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The last field says that there is a label, so an empty text given here is still a label and not
// a missing one.
EventRecord Custom(const std::string& name, const std::string& label) { return {"publisher", "custom", name, label, true}; }

// Calls `onUpdate` and `onLateUpdate` from the frame's component phases.
class FrameProbe : public Component {
  SS_COMPONENT(FrameProbe)
 public:
  // An empty function is skipped, so a test can exchange or remove a phase's work between two
  // frames. The lambdas refer to the test's locals and may run only while those exist.
  std::function<void()> onUpdate, onLateUpdate;

 protected:
  void Update() override {
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override {
    if (onLateUpdate) onLateUpdate();
  }
};

TEST(EventsFile, RecordsKeepTheirOrderAndFieldsAndAreWrittenAtTheEndOfTheFrame) {
  test::TempDir dir;
  Engine engine;
  SceneManager::Register("events-test-empty", [] {});
  engine.LoadSceneNow("events-test-empty");
  EventsFile events(dir.str());
  // From here on the engine's frame writes the buffer; the test never calls Flush itself.
  events.FlushEveryFrameOf(engine);

  auto* probe = GameObject::Create("probe")->AddComponent<FrameProbe>();
  std::vector<std::size_t> linesInLateUpdate;
  probe->onUpdate = [&] {
    events.Append(Custom("L_12", "关卡12"));
    events.Append({"publisher", "level_start", "L_12", "", false});
    events.Append({"analytics", "design", "ShopOpen", "", false});
  };
  // LateUpdate comes after the records were appended in Update but before the frame's write, so it
  // sees on the disk just what earlier frames left there.
  probe->onLateUpdate = [&] { linesInLateUpdate.push_back(Lines(events.path()).size()); };

  engine.tick(1.0f / 60);
  ASSERT_EQ(linesInLateUpdate, std::vector<std::size_t>{0}) << "nothing reaches the disk inside the frame";
  std::vector<json> records = Records(dir.str() + "/events.jsonl");
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0]["receiver"], "publisher");
  EXPECT_EQ(records[0]["type"], "custom");
  EXPECT_EQ(records[0]["name"], "L_12");
  EXPECT_EQ(records[0]["label"], "关卡12");
  EXPECT_EQ(records[1]["type"], "level_start");
  EXPECT_TRUE(records[1]["label"].is_null()) << "no label is null, not an empty text";
  EXPECT_EQ(records[2]["receiver"], "analytics");
  EXPECT_EQ(records[2]["name"], "ShopOpen");
  for (const json& r : records) EXPECT_EQ(r["run"], events.runId());

  // Each frame appends its own records after the earlier ones; a quiet frame writes nothing.
  probe->onUpdate = [&] { events.Append(Custom("um_ plus_game_level_game_status", "1")); };
  engine.tick(1.0f / 60);
  probe->onUpdate = nullptr;
  // The whole text is compared, so even a stray blank line from the quiet frame would show.
  const std::string afterTwo = ReadAll(events.path());
  engine.tick(1.0f / 60);
  EXPECT_EQ(ReadAll(events.path()), afterTwo);
  records = Records(events.path());
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[3]["label"], "1");
  // One count for each of the three ticks: nothing before the first write, then the three records
  // of the first frame, then the fourth from the second.
  EXPECT_EQ(linesInLateUpdate, (std::vector<std::size_t>{0, 3, 4}));
}

TEST(EventsFile, LineHasTheDocumentedKeysInOrderWithAUtcTimestamp) {
  const std::string line = EventsFile::FormatLine(Custom("L_1", "关卡1"), 1798133405042, "00ff00ff00ff00ff");
  // The raw text is compared because a parsed object would not show the order of the keys. The
  // time is given in milliseconds since the epoch, its last three digits becoming ".042", and the
  // Chinese label stays UTF-8 without escapes.
  EXPECT_EQ(line,
            "{\"ts\":\"2026-12-24T17:30:05.042Z\",\"run\":\"00ff00ff00ff00ff\",\"receiver\":\"publisher\","
            "\"type\":\"custom\",\"name\":\"L_1\",\"label\":\"关卡1\"}\n");
}

TEST(EventsFile, LabelsOfAnyTextBecomeOneValidJsonLine) {
  struct Case {
    std::string label;
    std::string expected;  // what a JSON reader gets back
  };
  // The text with a zero byte needs its length of 6, or it would end at "nul". In the last case
  // the byte ff and the broken sequence e5 85 each come back as one replacement character, ef bf
  // bd.
  const std::vector<Case> cases = {
      {"关卡12", "关卡12"},
      {"say \"hi\"", "say \"hi\""},
      {"back\\slash", "back\\slash"},
      {"two\nlines\r\n", "two\nlines\r\n"},
      {"tab\tand\x01control", "tab\tand\x01control"},
      {std::string("nul\0in", 6), std::string("nul\0in", 6)},
      {"bad \xff utf-8 \xe5\x85", "bad \xef\xbf\xbd utf-8 \xef\xbf\xbd"},
  };
  for (const Case& c : cases) {
    const std::string line = EventsFile::FormatLine(Custom(c.label, c.label), 0, "r");
    ASSERT_FALSE(line.empty());
    // The first line feed must be the closing one: those inside a label have to be escaped, or one
    // record would spread over several lines.
    EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line: " << line;
    json parsed;
    ASSERT_NO_THROW(parsed = json::parse(line)) << line;
    EXPECT_EQ(parsed["label"].get<std::string>(), c.expected);
    EXPECT_EQ(parsed["name"].get<std::string>(), c.expected);
  }
}

TEST(EventsFile, RotatesAtTheLimitKeepingOnlyTheLastFile) {
  test::TempDir dir;
  // The lines all have the same length: names of four characters, a label of one, run ids of
  // sixteen digits and a clock fixed at 0. With a limit of 3.5 lines the third still fits, and a
  // fourth would make 4.
  const std::size_t lineBytes = EventsFile::FormatLine(Custom("e000", "x"), 0, EventsFile::NewRunId()).size();
  // Three lines fit, the fourth rotates.
  EventsFile events(dir.str(), 3 * lineBytes + lineBytes / 2, [] { return std::int64_t{0}; });
  const std::string current = dir.str() + "/events.jsonl", previous = dir.str() + "/events.1.jsonl";
  // Writes the names from `from` up to but not including `to`, flushing after each one so that the
  // limit is met line by line and not by a whole batch.
  auto write = [&](int from, int to) {
    for (int i = from; i < to; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "e%03d", i);
      events.Append(Custom(name, "x"));
      events.Flush();
    }
  };
  auto names = [](const std::string& path) {
    std::vector<std::string> n;
    for (const json& r : Records(path)) n.push_back(r["name"]);
    return n;
  };
  write(0, 3);
  EXPECT_EQ(names(current), (std::vector<std::string>{"e000", "e001", "e002"}));
  EXPECT_FALSE(std::filesystem::exists(previous));
  write(3, 4);
  EXPECT_EQ(names(previous), (std::vector<std::string>{"e000", "e001", "e002"}));
  EXPECT_EQ(names(current), (std::vector<std::string>{"e003"}));
  // e004 and e005 fill the file begun by e003, and e006 rotates it. The earlier full file with
  // e000 to e002 is replaced and its records are gone.
  write(4, 7);
  EXPECT_EQ(names(previous), (std::vector<std::string>{"e003", "e004", "e005"}));
  EXPECT_EQ(names(current), (std::vector<std::string>{"e006"}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2) << "no third file";

  // A later run goes on in the same file and rotates by its size on the disk.
  EventsFile nextRun(dir.str(), 3 * lineBytes + lineBytes / 2, [] { return std::int64_t{0}; });
  // The file already holds e006, so only two more lines fit and n002 rotates. Had the new object
  // counted from zero, all three would have gone into the current file.
  for (const char* name : {"n000", "n001", "n002"}) {
    nextRun.Append(Custom(name, "x"));
    nextRun.Flush();
  }
  EXPECT_EQ(names(previous), (std::vector<std::string>{"e006", "n000", "n001"}));
  EXPECT_EQ(names(current), (std::vector<std::string>{"n002"}));
}

TEST(EventsFile, ALineCutShortByAnEarlierCrashDoesNotSwallowTheNextOne) {
  test::TempDir dir;
  {
    // The block closes the stream before the events file is opened, so the fragment is on the
    // disk, without a line feed at its end.
    std::ofstream cut(dir.str() + "/events.jsonl", std::ios::binary);
    cut << "{\"ts\":\"2026-12-24T17:30:05.042Z\",\"run\":\"a\",\"recei";
  }
  EventsFile events(dir.str());
  events.Append(Custom("L_3", "关卡3"));
  events.Flush();
  const std::vector<std::string> lines = Lines(events.path());
  // The fragment stays as a line of its own and the new record starts on the next. Only the second
  // line is parsed, as the first is not valid JSON.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(json::parse(lines[1])["name"], "L_3");
}

TEST(EventsFile, RunIdIsRandomPerFileAndSixteenHexDigits) {
  test::TempDir dir;
  // Both objects use the same directory, so the id cannot come from the path.
  EventsFile a(dir.str()), b(dir.str());
  EXPECT_EQ(a.runId().size(), 16u);
  EXPECT_EQ(a.runId().find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(a.runId(), b.runId());
}

TEST(EventsFile, WhatIsStillBufferedIsWrittenWhenTheFileGoesAndAGoneFileIsNoLongerFlushed) {
  test::TempDir dir;
  Engine engine;
  SceneManager::Register("events-test-empty", [] {});
  engine.LoadSceneNow("events-test-empty");
  {
    // No frame runs inside this block, so the record can reach the disk only when the object is
    // destroyed. The engine outlives it, which is the order the tick below depends on.
    EventsFile events(dir.str());
    events.FlushEveryFrameOf(engine);
    events.Append(Custom("last", "x"));
  }
  engine.tick(1.0f / 60);  // the module must not reach the file that is gone
  const std::vector<json> records = Records(dir.str() + "/events.jsonl");
  // Exactly one record: neither lost with the object nor written again by the later frame.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["name"], "last");
}

}  // namespace
}  // namespace ss
