#pragma once
// --ack-fd N: a side channel for whoever runs the program and wants to know which saves
// must survive a crash (the kill test). One line per update the save store has made
// durable, written only after the store says so, holding what the player's progress is
// at that moment:
//   ack <seq> keys=<changed keys> level=<n> money=<m> gem=<g> star=<s> cones=<ids>
//       equipped=<id> bg=<n> spins=<video spins used> firstSpin=<0|1> archive=<levels>
// (one line; `archive` lists the archived levels that have their picture, the ones the
// album shows), "ack <seq> commit ..." once a finished level's creation has been swapped into
// the archive, and "mark <moment> <n>" for each moment the game marks (RunControl::Mark).
// Path keys are given relative to the data directory. Desktop and headless only.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/app/RunControl.h"
#include "platform/core/Registration.h"

namespace ss {

class AckChannel {
 public:
  // Writes to `fd` (checked by the command line) until a write fails; -1: nothing.
  explicit AckChannel(int fd);
  AckChannel(const AckChannel&) = delete;
  AckChannel& operator=(const AckChannel&) = delete;

  bool open() const { return fd_ >= 0; }
  void Marked(const std::vector<RunControl::Moment>& moments);

 private:
  void Acknowledged(const std::string& what);
  void Write(const std::string& line);

  int fd_ = -1;
  std::int64_t seq_ = 0;
  Registration storeHook_, archiveHook_;
};

}  // namespace ss
