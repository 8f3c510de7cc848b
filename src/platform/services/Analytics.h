#pragma once
// The analytics service as the game reaches it: progression events (a level started,
// completed or failed) and design events. An outside component; the game ships a local
// receiver (LocalAnalytics, in src/services) that appends every event to events.jsonl in
// the data directory.
#include <memory>
#include <string>

namespace ss {

enum class ProgressionStatus { Start, Complete, Fail };

class Analytics {
 public:
  virtual ~Analytics() = default;
  // Called once, before the first event.
  virtual void Initialize() = 0;
  // `name` is the progression name, e.g. "Level 12".
  virtual void ProgressionEvent(ProgressionStatus status, const std::string& name) = 0;
  virtual void DesignEvent(const std::string& name) = 0;

  // The process-wide receiver (installed by the game at start; null before).
  static Analytics* Current();
  static void Install(std::shared_ptr<Analytics> analytics);
};

}  // namespace ss
