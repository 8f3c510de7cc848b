// Input replays (`--input FILE`, docs/input-replay.md): the bytes are the file. Parse and
// Load never throw; an accepted replay keeps the documented ranges and frame order, and a
// refused one says why in one line.
#include <cmath>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/files/Files.h"
#include "platform/input/InputReplay.h"
#include "platform/store/DurableFile.h"

namespace {

void CheckReplay(const ss::InputReplay& replay) {
  std::int64_t previous = 1;
  for (const auto& e : replay.events()) {
    ss::fuzz::Check(e.frame >= previous, "replay events out of frame order");
    previous = e.frame;
    const auto& p = e.event.position;
    bool pointer = e.event.kind == ss::InputEventKind::PointerDown || e.event.kind == ss::InputEventKind::PointerUp ||
                   e.event.kind == ss::InputEventKind::PointerMove;
    if (pointer) {
      ss::fuzz::Check(std::isfinite(p.x) && std::isfinite(p.y) && p.x >= 0 && p.y >= 0 && p.x <= ss::kReferenceWidth &&
                          p.y <= ss::kReferenceHeight,
                      "a replayed pointer outside the reference frame");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ss::fuzz::Setup();
  std::string text(reinterpret_cast<const char*>(data), size);
  ss::fuzz::Reach("parse");
  std::string error;
  auto parsed = ss::InputReplay::Parse(text, &error);
  if (parsed) {
    ss::fuzz::Reach("events");
    CheckReplay(*parsed);
  } else {
    ss::fuzz::Check(!error.empty() && error.find('\n') == std::string::npos,
                    "a refused replay without a one-line reason");
  }

  // The same bytes as a file: Load agrees with Parse and names the file when it refuses.
  std::string path = ss::Files::Join(ss::fuzz::FreshDir("replay"), "input.json");
  ss::fuzz::Check(ss::DurableFile::Write(path, text, false), "cannot write " + path);
  std::string loadError;
  auto loaded = ss::InputReplay::Load(path, &loadError);
  ss::fuzz::Check(loaded.has_value() == parsed.has_value(), "Load and Parse disagree on " + path);
  if (loaded) {
    ss::fuzz::Check(loaded->events().size() == parsed->events().size(), "Load and Parse read different events");
  } else {
    ss::fuzz::Check(loadError.find(path) != std::string::npos, "a refused replay file is not named: " + loadError);
  }
  return 0;
}
