#pragma once
// Where the local stand-ins of the outside services write what they were sent: the
// analytics receiver's progression and design events and the publisher's statistics land
// in one ordered events file (src/services/EventsFile), one record per line.
#include <string>

namespace ss {

struct EventRecord {
  std::string receiver;  // "analytics" or "publisher"
  std::string type;      // "progression", "design", "custom", "level_start", "level_finish"
  std::string name;      // event name, progression name or level name
  std::string label;     // label, status or score; see hasLabel
  bool hasLabel = false;
};

class EventSink {
 public:
  virtual ~EventSink() = default;
  // Takes the record in the order sent; never blocks the frame.
  virtual void Append(const EventRecord& record) = 0;
};

}  // namespace ss
