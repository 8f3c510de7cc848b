#pragma once
// A list of callbacks an element fires (a click, a page change). Listeners added while
// the event is being fired run from the next firing on; the walk never sees the list
// change under it. A listener that throws is logged and the rest still run.
#include <functional>
#include <vector>

#include "platform/core/CallbackGuard.h"

namespace ss {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;
  void AddListener(Listener fn) { listeners_.push_back(std::move(fn)); }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  void Invoke(Args... args) {
    // Index walk up to the count at the start: a listener may add listeners (which can
    // reallocate), so nothing is held across calls.
    const std::size_t n = listeners_.size();
    for (std::size_t i = 0; i < n && i < listeners_.size(); ++i) {
      Listener fn = listeners_[i];
      // One that throws is logged; the others still hear the event.
      Guarded("UI event listener", nullptr, [&] { fn(args...); });
    }
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace ss
