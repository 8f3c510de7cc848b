#include "services/EventsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>

#include <nlohmann/json.hpp>

#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/store/DurableFile.h"

namespace ss {
namespace {

std::int64_t SystemUtcMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// "2026-12-24T17:30:05.042Z"
std::string IsoUtc(std::int64_t utcMs) {
  std::int64_t secs = utcMs / 1000, ms = utcMs % 1000;
  if (ms < 0) {
    ms += 1000;
    secs -= 1;
  }
  const std::time_t t = static_cast<std::time_t>(secs);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[96];  // room for any year the fields can hold
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
  return text;
}

std::int64_t FileSize(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

// True when the file's last byte is not a newline: a line cut short by a crash, which the
// next line must not be glued onto.
bool EndsMidLine(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char last = '\n';
  bool cut = false;
  if (::lseek(fd, -1, SEEK_END) >= 0 && ::read(fd, &last, 1) == 1) cut = last != '\n';
  ::close(fd);
  return cut;
}

}  // namespace

EventsFile::EventsFile(std::string dataDir, std::size_t rotateBytes, Clock clock)
    : dataDir_(std::move(dataDir)),
      rotateBytes_(std::max<std::size_t>(rotateBytes, 1)),
      clock_(clock ? std::move(clock) : Clock(SystemUtcMs)),
      runId_(NewRunId()) {}

EventsFile::~EventsFile() {
  frameHook_.Reset();
  Flush();
}

std::shared_ptr<EventsFile> EventsFile::Shared() {
  static std::shared_ptr<EventsFile> shared = std::make_shared<EventsFile>();
  return shared;
}

std::string EventsFile::NewRunId() {
  std::random_device entropy;
  const std::uint64_t id = (static_cast<std::uint64_t>(entropy()) << 32) ^ entropy();
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(id));
  return text;
}

std::string EventsFile::FormatLine(const EventRecord& record, std::int64_t utcMs, const std::string& runId) {
  // Keys in this order, so a line reads as it is documented; labels are UTF-8 and stay
  // so, invalid bytes become U+FFFD rather than stopping the report.
  nlohmann::ordered_json line;
  line["ts"] = IsoUtc(utcMs);
  line["run"] = runId;
  line["receiver"] = record.receiver;
  line["type"] = record.type;
  line["name"] = record.name;
  line["label"] = record.hasLabel ? nlohmann::ordered_json(record.label) : nlohmann::ordered_json(nullptr);
  std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  text += '\n';
  return text;
}

void EventsFile::Append(const EventRecord& record) {
  // Fixed at the first record, sent inside a frame: by then the shell has settled the
  // data directory, and the last flush (at exit) then needs nothing else still alive.
  if (dataDir_.empty()) dataDir_ = Files::DataDir();
  pending_ += FormatLine(record, clock_(), runId_);
  ++pendingRecords_;
}

std::string EventsFile::Directory() const { return dataDir_.empty() ? Files::DataDir() : dataDir_; }

std::string EventsFile::path() const { return Files::Join(Directory(), kFileName); }

void EventsFile::Flush() {
  if (pending_.empty()) return;
  if (WriteLines()) {
    if (failing_) Log::Info("events: writing " + path() + " again");
    failing_ = false;
  }
  // Reports are fire-and-forget: lines that could not be written are dropped, so a full
  // disk never grows the buffer without end.
  pending_.clear();
  pendingRecords_ = 0;
}

bool EventsFile::WriteLines() {
  const std::string file = path();
  auto fail = [&](const char* what, int code) {
    if (!failing_)
      Log::Error("events: cannot " + std::string(what) + " " + file + " (" + std::strerror(code) +
                 "); the reports of this run are dropped until it can");
    failing_ = true;
    return false;
  };
  bool cut = false;
  if (!sized_) {
    Files::CreateDirectory(dataDir_);
    if (Files::DirectoryExists(file)) {
      // A folder in the file's place would drop the reports of every run from now on: it
      // is moved aside, said once, and the reports begin a new file.
      const std::string aside = DurableFile::SetAside(file);
      Log::Error("events: " + file + " is a folder; " +
                 (aside.empty() ? std::string("it cannot be moved aside, so the reports of this run are dropped")
                                : "set aside as " + aside + ", the reports begin a new file"));
      if (aside.empty()) failing_ = true;
    }
    const std::int64_t size = FileSize(file);
    fileBytes_ = size > 0 ? static_cast<std::size_t>(size) : 0;
    cut = fileBytes_ > 0 && EndsMidLine(file);
    sized_ = true;
  }
  if (fileBytes_ > 0 && fileBytes_ + pending_.size() > rotateBytes_) {
    const std::string previous = Files::Join(dataDir_, kPreviousFileName);
    if (::rename(file.c_str(), previous.c_str()) != 0) return fail("rotate", errno);
    fileBytes_ = 0;
    cut = false;
  }
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return fail("open", errno);
  bool ok = true;
  int code = 0;
  if (cut) {
    ok = Files::WriteAll(fd, "\n", 1);
    if (ok) fileBytes_ += 1;
  }
  if (ok) ok = Files::WriteAll(fd, pending_.data(), pending_.size());
  if (!ok) code = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    code = errno;
  }
  if (!ok) {
    // What reached the file is unknown now: measure again before the next write.
    sized_ = false;
    return fail("write", code);
  }
  fileBytes_ += pending_.size();
  Files::RequestPersist();
  return true;
}

void EventsFile::FlushEveryFrameOf(Engine& engine) { frameHook_ = engine.module<EventsFileFlush>().Add(*this); }

void EventsFileFlush::OnFrameEnd() {
  // A flush neither adds nor removes files, so the walk is safe.
  for (EventsFile* file : files_) file->Flush();
}

Registration EventsFileFlush::Add(EventsFile& file) {
  files_.push_back(&file);
  return registrations_.Issue([this, f = &file] { Remove(f); });
}

void EventsFileFlush::Remove(EventsFile* file) { files_.erase(std::remove(files_.begin(), files_.end(), file), files_.end()); }

}  // namespace ss
