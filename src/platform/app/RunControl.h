#pragma once
// What the running game tells the shell that runs it: that the run is over (an autoplay
// run after its levels), and the moments worth a picture (--shot MOMENT:FILE). The shell
// reads both after every frame; everything here is main-thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ss {

class RunControl {
 public:
  // Ends the run after the current frame with this exit status. The first request of a
  // run stands; later ones are ignored (a second level finishing in the same frame must
  // not turn a failure into success).
  static void RequestExit(int code);
  static std::optional<int> ExitRequested();

  // A named moment of the game ("home", "pouring", "match" ...) happened this frame. Each
  // name counts its occurrences from 1 over the run.
  static void Mark(std::string_view moment);
  struct Moment {
    std::string name;
    int occurrence = 0;
  };
  // The moments marked since the shell last took them, in order; taking empties the list.
  static std::vector<Moment> TakeMoments();

  // A new run: no exit requested, no moments and every count back to zero.
  static void Reset();
};

}  // namespace ss
