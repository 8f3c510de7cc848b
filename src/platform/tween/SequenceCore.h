#pragma once
// Internal: a sequence is a timeline of nested tweens and callbacks, each placed at a
// start time. Steps made with Append follow one another; Join runs a tween beside the
// last step; Insert places one anywhere.
//
// A frame moves the playhead from its last position to the new one and brings every
// item it passes up to date in start order: an item the playhead left behind is set to
// its end, the next item starts with whatever time is left over (so time carries across
// step boundaries and nothing is lost to frame granularity), and an item starts — taking
// its start values — only when reached, so a step starts from where the previous left off.
#include <functional>
#include <vector>

#include "platform/tween/TweenCore.h"

namespace ss::detail {

class SequenceCore final : public TweenCore {
 public:
  enum class Phase : unsigned char { Before, Inside, After };
  struct Item {
    double start = 0;
    double length = 0;            // delay + loops of the nested tween; 0 for a callback
    TweenCore* tween = nullptr;   // owned by the engine's slot, freed with the sequence
    std::function<void()> callback;
    Phase phase = Phase::Before;
  };

  SequenceCore() { ease = Ease::Linear; }  // a sequence keeps its steps' timing unless eased
  bool isSequence() const override { return true; }

  void Add(double start, TweenCore* tween, std::function<void()> callback);
  // Moves every item later by `seconds` (PrependInterval).
  void ShiftAll(double seconds);
  const std::vector<Item>& items() const { return items_; }

  double lastStart = 0;  // where the latest item or interval went: Join's start time

  void RewindToStart() override;

 protected:
  void ApplyLoop(std::int64_t loop, double pos) override;

 private:
  void MoveTo(double p);
  void PlayForward(double p);
  void PlayBackward(double p);
  // Every item back to its start, latest first, without callbacks.
  void RewindItems();

  std::vector<Item> items_;  // by start time; equal starts keep insertion order
  std::int64_t loop_ = 0;    // loop the playhead is in
  double playhead_ = 0;
};

}  // namespace ss::detail
