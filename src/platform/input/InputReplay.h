#pragma once
// Scripted pointer and key events for headless runs and tests, keyed by frame number
// (the engine's frame count; the first frame is 1). The file format is documented in
// docs/input-replay.md:
//   {"events":[{"frame":10,"type":"down","x":540,"y":1700},
//              {"frame":40,"type":"up","x":540,"y":1700},
//              {"frame":45,"type":"scroll","x":540,"y":900,"dy":2},
//              {"frame":50,"type":"key","key":"1","action":"press"},
//              {"frame":60,"type":"text","text":"ff8800"}]}
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputEvent.h"

namespace ss {

struct ReplayEvent {
  std::int64_t frame = 1;
  InputEvent event;
};

class InputReplay {
 public:
  // Parses the JSON text. On failure returns nothing and sets `error` to one line that
  // names the event and the field at fault.
  static std::optional<InputReplay> Parse(std::string_view json, std::string* error);
  // Reads and parses a file; the error names the file. Only a regular file of at most
  // kMaxInputFileBytes is read (a FIFO or a device is refused from its type, without
  // waiting), as the command line's check of input files lets through.
  static std::optional<InputReplay> Load(const std::string& path, std::string* error);

  // Events in frame order; events of one frame keep their order in the file.
  const std::vector<ReplayEvent>& events() const { return events_; }
  // Events of frames up to and including `frame` not yet taken. Events whose frame has
  // already passed (a frame number below the first frame run) are delivered late rather
  // than lost.
  template <class F>
  void TakeUpTo(std::int64_t frame, F&& deliver) {
    while (next_ < events_.size() && events_[next_].frame <= frame) deliver(events_[next_++].event);
  }
  bool finished() const { return next_ >= events_.size(); }
  std::int64_t lastFrame() const { return events_.empty() ? 0 : events_.back().frame; }

 private:
  std::vector<ReplayEvent> events_;
  std::size_t next_ = 0;
};

}  // namespace ss
