#pragma once
// Stepwise routines as C++20 coroutines. A routine belongs to one component: its first
// step runs at once when started, then the engine resumes it when what it awaits is due.
// Awaitables: WaitForSeconds (scaled), WaitForSecondsRealtime, NextFrame, WaitForEndOfFrame,
// WaitUntil / WaitWhile (checked once per frame after Update), and another Routine.
#if __has_include(<coroutine>)
#include <coroutine>
namespace ss::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace ss::co
#else
#include <experimental/coroutine>
namespace ss::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace ss::co
#endif

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

#include "platform/core/Object.h"

namespace ss {

class Component;

enum class WaitKind { None, Seconds, Realtime, NextFrame, EndOfFrame, Condition };

// Scheduling state of one started routine, shared with its handles.
struct RoutineState {
  co::coroutine_handle<> top;
  co::coroutine_handle<> leaf;  // innermost routine, the one to resume
  Ref<Component> owner;
  WaitKind wait = WaitKind::None;
  double resumeAt = 0;       // Seconds / Realtime
  std::int64_t frame = 0;    // frame in which the wait began
  std::function<bool()> condition;  // Condition: resume when true
  bool running = false;
  bool finished = false;
  bool stopped = false;
};

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    co::coroutine_handle<> parent;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = co::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = o.h_;
      o.h_ = {};
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  Handle release() {
    Handle h = h_;
    h_ = {};
    return h;
  }
  bool valid() const { return static_cast<bool>(h_); }

  // Awaiting a routine runs it inside the caller: its first step at once, and the
  // caller continues when it has finished.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  template <class P>
  bool await_suspend(co::coroutine_handle<P> caller) {
    auto& self = h_.promise();
    self.state = caller.promise().state;
    self.parent = caller;
    h_.resume();
    if (h_.done()) {
      // Finished within its first step: the caller goes straight on.
      if (self.state) self.state->leaf = caller;
      return false;
    }
    return true;
  }
  void await_resume() {
    if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
  }

 private:
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
  // True while the routine is still scheduled.
  bool running() const {
    auto s = state_.lock();
    return s && !s->finished && !s->stopped;
  }
  std::shared_ptr<RoutineState> state() const { return state_.lock(); }

 private:
  std::weak_ptr<RoutineState> state_;
};

namespace detail {
// Records what the innermost routine waits for.
void SuspendOn(RoutineState* state, co::coroutine_handle<> h, WaitKind kind, double seconds,
               std::function<bool()> condition);
}

template <WaitKind Kind>
struct WaitAwaiter {
  double seconds = 0;
  WaitAwaiter() = default;
  explicit WaitAwaiter(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(co::coroutine_handle<P> h) {
    detail::SuspendOn(h.promise().state, h, Kind, seconds, nullptr);
  }
  void await_resume() const noexcept {}
};

using WaitForSeconds = WaitAwaiter<WaitKind::Seconds>;
using WaitForSecondsRealtime = WaitAwaiter<WaitKind::Realtime>;
inline WaitAwaiter<WaitKind::NextFrame> NextFrame() { return {}; }
inline WaitAwaiter<WaitKind::EndOfFrame> WaitForEndOfFrame() { return {}; }

struct WaitUntil {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() const { return condition && condition(); }
  template <class P>
  void await_suspend(co::coroutine_handle<P> h) {
    detail::SuspendOn(h.promise().state, h, WaitKind::Condition, 0, condition);
  }
  void await_resume() const noexcept {}
};

inline WaitUntil WaitWhile(std::function<bool()> c) {
  return WaitUntil([c = std::move(c)] { return !c(); });
}

// Waits until a started routine has finished.
inline WaitUntil WaitForRoutine(RoutineHandle h) {
  return WaitUntil([h] { return !h.running(); });
}

}  // namespace ss
