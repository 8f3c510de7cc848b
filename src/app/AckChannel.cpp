#include "app/AckChannel.h"

#ifndef __EMSCRIPTEN__
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "persistence/CreationArchive.h"
#include "persistence/SaveKeys.h"
#include "platform/files/FileError.h"
#include "platform/log/Log.h"
#include "platform/store/SaveStore.h"

namespace ss {
namespace {

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

std::string Join(const std::vector<std::int32_t>& ids) {
  std::string out;
  for (std::int32_t id : ids) out += (out.empty() ? "" : ",") + std::to_string(id);
  return out.empty() ? "-" : out;
}

// What the player's progress is now, read without saving anything (a read that creates
// its default would be a save inside the hook).
std::string Progress() {
  SaveStore& store = SaveStore::Default();
  SaveKeys keys(store);
  const bool firstSpin =
      !store.Exists(SaveKeys::kFirstSpin) || store.LoadBool(SaveKeys::kFirstSpin).value_or(true);
  CreationArchive archive(store);
  std::vector<std::int32_t> shown;
  for (int level : archive.ListLevels())
    if (archive.HasPic(level)) shown.push_back(level);
  std::sort(shown.begin(), shown.end());
  return "level=" + std::to_string(keys.Level()) + " money=" + Number(keys.Money()) + " gem=" + Number(keys.Gem()) +
         " star=" + Number(keys.Star()) + " cones=" + Join(keys.UnlockedCones()) +
         " equipped=" + std::to_string(keys.EquippedCone()) + " bg=" + std::to_string(keys.Bg()) +
         " spins=" + std::to_string(keys.FreeSpinTimes()) + " firstSpin=" + (firstSpin ? "1" : "0") +
         " archive=" + Join(shown);
}

}  // namespace

AckChannel::AckChannel(int fd) : fd_(fd) {
  if (fd_ < 0) return;
  // A reader that has gone away must not end the game: the write fails instead.
  ::signal(SIGPIPE, SIG_IGN);
  storeHook_ = SaveStore::SetAckHook([this](const std::vector<std::string>& changed) {
    const std::string& dataDir = SaveStore::Default().dataDir();
    std::string keys;
    for (const std::string& key : changed) {
      const bool path = key.size() > dataDir.size() && key.compare(0, dataDir.size(), dataDir) == 0 &&
                        key[dataDir.size()] == '/';
      keys += (keys.empty() ? "" : ",") + (path ? key.substr(dataDir.size() + 1) : key);
    }
    Acknowledged("keys=" + keys);
  });
  archiveHook_ = CreationArchive::SetStepHook([this](CreationArchive::SaveStep step) {
    if (step == CreationArchive::SaveStep::OldRemoved) Acknowledged("commit");
  });
}

void AckChannel::Acknowledged(const std::string& what) {
  if (fd_ < 0) return;
  Write("ack " + std::to_string(++seq_) + " " + what + " " + Progress() + "\n");
}

void AckChannel::Marked(const std::vector<RunControl::Moment>& moments) {
  for (const RunControl::Moment& m : moments) Write("mark " + m.name + " " + std::to_string(m.occurrence) + "\n");
}

void AckChannel::Write(const std::string& line) {
  if (fd_ < 0) return;
  // One write per line: a pipe takes up to PIPE_BUF bytes whole, so lines never interleave.
  std::size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      Log::Error("--ack-fd " + std::to_string(fd_) + ": cannot write (" + FileError::Describe(errno) +
                 "); no more acknowledgements are sent");
      fd_ = -1;
      return;
    }
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace ss

#else

// The browser has no descriptors to write to (the command line refuses --ack-fd there).
namespace ss {
AckChannel::AckChannel(int) {}
void AckChannel::Marked(const std::vector<RunControl::Moment>&) {}
void AckChannel::Acknowledged(const std::string&) { ++seq_; }
void AckChannel::Write(const std::string&) {}
}  // namespace ss

#endif
