/*
 * Holds one process-wide state through which the game leaves an exit code and marked moments until
 * they are collected.
 */
#include "platform/app/RunControl.h"

#include <map>

namespace ss {
namespace {

struct ControlState {
  std::optional<int> exitCode;
  std::vector<RunControl::Moment> pending;
  std::map<std::string, int, std::less<>> counts;
};

ControlState& S() {
  static ControlState s;
  return s;
}

}  // namespace

void RunControl::RequestExit(int code) {
  if (!S().exitCode) S().exitCode = code;
}

std::optional<int> RunControl::ExitRequested() { return S().exitCode; }

void RunControl::Mark(std::string_view moment) {
  auto it = S().counts.find(moment);
  if (it == S().counts.end()) it = S().counts.emplace(std::string(moment), 0).first;
  // Counts outlive TakeMoments: "match" marked, taken and marked again comes out as occurrence 1,
  // then 2. Only Reset starts over.
  S().pending.push_back({it->first, ++it->second});
}

std::vector<RunControl::Moment> RunControl::TakeMoments() {
  std::vector<Moment> out;
  out.swap(S().pending);
  return out;
}

void RunControl::Reset() { S() = ControlState{}; }

}  // namespace ss
