#pragma once

#include <exception>
#include <utility>

#include "platform/runtime/Coroutine.h"

namespace rubble {

/// What a suspended sequence waits for before it runs on.
struct WakeCondition {
  enum class Clock { NextFrame, GameTime, RealTime };
  Clock clock = Clock::NextFrame;
  /// For GameTime and RealTime: the clock reading at or after which the sequence wakes.
  double at = 0;
};

/// A timed sequence: a coroutine that a component starts and that the engine resumes once per
/// frame, after the frame updates, when what it waits for has come. Write one as a member
/// function returning Sequence that uses co_await WaitSeconds(...), WaitRealSeconds(...) or
/// NextFrame().
class Sequence {
 public:
  struct promise_type {
    WakeCondition wake;
    Sequence get_return_object() { return Sequence(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Sequence() { Reset(); }

  bool Done() const { return !handle_ || handle_.done(); }
  const WakeCondition& Wake() const { return handle_.promise().wake; }
  void Resume() { handle_.resume(); }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }

  Handle handle_;
};

namespace detail {

/// Resolves a wait's length into a wake condition against the engine's clocks.
double GameTimeNow();
double RealTimeNow();

struct WaitAwaiter {
  WakeCondition::Clock clock;
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept {
    double now = clock == WakeCondition::Clock::GameTime   ? GameTimeNow()
                 : clock == WakeCondition::Clock::RealTime ? RealTimeNow()
                                                           : 0.0;
    h.promise().wake = {clock, now + seconds};
  }
  void await_resume() const noexcept {}
};

}  // namespace detail

/// Waits this many seconds of frame time (scaled by the time scale).
inline detail::WaitAwaiter WaitSeconds(double seconds) {
  return {WakeCondition::Clock::GameTime, seconds};
}
/// Waits this many seconds of real time (the time scale does not touch it).
inline detail::WaitAwaiter WaitRealSeconds(double seconds) {
  return {WakeCondition::Clock::RealTime, seconds};
}
/// Waits until the next frame.
inline detail::WaitAwaiter NextFrame() {
  return {WakeCondition::Clock::NextFrame, 0};
}

}  // namespace rubble
