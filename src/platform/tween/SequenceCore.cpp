#include "platform/tween/SequenceCore.h"

#include <algorithm>

#include "platform/core/CallbackGuard.h"

namespace ss::detail {

void SequenceCore::Add(double start, TweenCore* tween, std::function<void()> callback) {
  Item item;
  item.start = start < 0 ? 0 : start;
  item.tween = tween;
  item.callback = std::move(callback);
  item.length = tween ? tween->NestedLength() : 0;
  duration = std::max(duration, item.start + item.length);
  auto at = std::upper_bound(items_.begin(), items_.end(), item.start,
                             [](double s, const Item& other) { return s < other.start; });
  items_.insert(at, std::move(item));
}

void SequenceCore::ShiftAll(double seconds) {
  for (auto& item : items_) item.start += seconds;
  duration += seconds;
  lastStart += seconds;
}

void SequenceCore::ApplyLoop(std::int64_t loop, double pos) {
  const double d = duration;
  bool forward = Forward(loop);
  // Easing a sequence warps its playhead; yoyo passes replay the forward motion backwards.
  double p = d * static_cast<double>(EaseAt(ease, forward ? pos : d - pos, d, overshoot));
  p = std::clamp(p, 0.0, d);

  if (loop != loop_) {
    // Finish the pass the playhead was in, then go to where the new loop begins. Loops
    // skipped entirely by one long frame are not replayed.
    MoveTo(Forward(loop_) ? d : 0.0);
    if (halted()) return;
    if (loopType != LoopType::Yoyo) {
      // Seam: incremental loops of a whole sequence replay like restart loops; offsetting
      // every nested tween per loop waits for a caller that needs it.
      RewindItems();
    } else {
      double begin = forward ? 0.0 : d;
      if (playhead_ != begin) MoveTo(begin);
      if (halted()) return;
    }
    loop_ = loop;
  }
  MoveTo(p);
}

void SequenceCore::MoveTo(double p) {
  if (p < playhead_) {
    PlayBackward(p);
  } else {
    // Also when standing still: an item starting exactly here has been reached.
    PlayForward(p);
  }
  playhead_ = p;
}

void SequenceCore::PlayForward(double p) {
  // By index: a callback may add nothing here (a started sequence is locked), but the
  // vector is not touched while walked either way.
  for (std::size_t i = 0; i < items_.size(); ++i) {
    Item& item = items_[i];
    if (item.start > p) break;
    if (item.phase == Phase::After) continue;
    double local = p - item.start;
    bool reachesEnd = local >= item.length;
    item.phase = reachesEnd ? Phase::After : Phase::Inside;
    if (!item.tween) {
      // One that throws is logged; the sequence plays on.
      if (item.callback) Guarded("sequence callback", target, item.callback);
    } else if (!item.tween->Dropped()) {
      // A nested tween whose object is gone, or whose getter or setter threw, is skipped
      // silently; the rest plays on.
      item.tween->Render(reachesEnd ? item.length : local);
      if (reachesEnd && !halted() && !item.tween->killed) {
        item.tween->complete = true;  // what WaitForCompletion on a nested handle sees
        item.tween->Fire(&TweenCallbacks::onComplete);
      }
    }
    if (halted()) return;
  }
}

void SequenceCore::PlayBackward(double p) {
  for (std::size_t i = items_.size(); i-- > 0;) {
    Item& item = items_[i];
    if (item.phase == Phase::Before) continue;
    double end = item.start + item.length;
    if (p >= end && p > 0) continue;  // not reached yet on the way back
    double local = p - item.start;
    // Callbacks run on forward passes only; going back they are just re-armed.
    if (local <= 0 || !item.tween) {
      item.phase = Phase::Before;
      if (item.tween && !item.tween->Dropped()) item.tween->RewindToStart();
    } else {
      item.phase = Phase::Inside;
      item.tween->complete = false;
      if (!item.tween->Dropped()) item.tween->Render(local);
    }
    if (halted()) return;
  }
}

void SequenceCore::RewindToStart() {
  TweenCore::RewindToStart();
  RewindItems();
}

void SequenceCore::RewindItems() {
  // Latest first, so an object touched by several steps ends on the first step's start.
  for (std::size_t i = items_.size(); i-- > 0;) {
    Item& item = items_[i];
    if (item.phase == Phase::Before) continue;
    item.phase = Phase::Before;
    if (item.tween && !item.tween->Dropped()) item.tween->RewindToStart();
  }
  playhead_ = 0;
  loop_ = 0;
}

}  // namespace ss::detail
