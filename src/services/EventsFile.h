#pragma once
// The local receiver of what the game reports to its outside services: every analytics
// and statistics record becomes one JSON line of events.jsonl in the data directory (the
// format is in docs/analytics.md). Records are buffered in the order sent and written
// once per frame, at the frame's end, by EventsFileFlush; the frame never waits on the
// disk beyond one small append, and nothing is synced to the device (these are reports,
// not progress: a crash may lose the last frame's lines, never a save). In the browser
// the write marks the data folder for the store's once-per-frame IndexedDB sync.
//
// Past `rotateBytes` the file is renamed to events.1.jsonl (replacing the one before) and
// a new events.jsonl begins, so at most two files are kept.
//
// Main thread only.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Registration.h"
#include "platform/services/EventSink.h"

namespace ss {

class EventsFile final : public EventSink {
 public:
  static constexpr const char* kFileName = "events.jsonl";
  static constexpr const char* kPreviousFileName = "events.1.jsonl";
  static constexpr std::size_t kDefaultRotateBytes = 4u << 20;
  // Milliseconds since 1970-01-01 UTC; tests give their own.
  using Clock = std::function<std::int64_t()>;

  // `dataDir` empty: the data directory as it stands when the first lines are written
  // (the browser shell mounts its folder after the program has started).
  explicit EventsFile(std::string dataDir = {}, std::size_t rotateBytes = kDefaultRotateBytes, Clock clock = {});
  ~EventsFile() override;  // writes what is still buffered
  EventsFile(const EventsFile&) = delete;
  EventsFile& operator=(const EventsFile&) = delete;

  // Stamps the record with the time and the run id and buffers it as one line.
  void Append(const EventRecord& record) override;
  // Writes the buffered lines (rotating first when they would pass the limit). Called
  // once per frame through FlushEveryFrameOf; tests may call it themselves.
  void Flush();
  // Flushes at the end of every frame of `engine` from now on (a later call moves it to
  // another engine). Ends when either this file or the engine goes.
  void FlushEveryFrameOf(Engine& engine);

  // Random per process (from the platform's entropy source), the same in every record.
  const std::string& runId() const { return runId_; }
  // Where the lines go (resolved on the first write when no directory was given).
  std::string path() const;
  std::size_t pendingRecords() const { return pendingRecords_; }

  // The program's receiver, made on first use: the local analytics and the local
  // publisher both write here.
  static std::shared_ptr<EventsFile> Shared();

  // One record as its JSON line, newline included (exposed for the format's tests).
  static std::string FormatLine(const EventRecord& record, std::int64_t utcMs, const std::string& runId);
  // 16 hexadecimal digits from std::random_device.
  static std::string NewRunId();

 private:
  std::string Directory() const;
  bool WriteLines();

  std::string dataDir_;
  std::size_t rotateBytes_;
  Clock clock_;
  std::string runId_;
  std::string pending_;
  std::size_t pendingRecords_ = 0;
  // Size of events.jsonl as far as this run knows (read from the disk on the first write).
  std::size_t fileBytes_ = 0;
  bool sized_ = false;
  bool failing_ = false;  // the last write failed (logged once until one succeeds)
  Registration frameHook_;
};

// Runs at the end of each frame, after removal and the scene load, and flushes every
// events file registered with it.
class EventsFileFlush final : public EngineModule {
 public:
  ModuleRank rank() const override { return ModuleRank::Events; }
  void OnFrameEnd() override;
  Registration Add(EventsFile& file);

 private:
  void Remove(EventsFile* file);
  std::vector<EventsFile*> files_;
  RegistrationToken registrations_;  // last: expires before the list is torn down
};

}  // namespace ss
