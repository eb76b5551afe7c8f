// Waiting routines as C++20 coroutines.
//
//   Routine fadeThenLoad(float s) { co_await waitRealSeconds(s); load(); }
//   behaviour.startRoutine(fadeThenLoad(0.8f));
//
// A Routine is lazy: creating it runs nothing. Started on a behaviour it runs at once up to its
// first wait, then the world resumes it when the wait is over (checked once per frame, after the
// behaviours' onFrame). A routine may co_await another Routine, which then runs to its end first.
#pragma once

#include <exception>
#include <functional>
#include <utility>

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace engine::coro
#else
// An older standard library (the web build's) still keeps coroutines under experimental.
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace engine::coro
#endif

namespace engine {

struct RoutineWait {
  enum Kind { None, NextFrame, Scaled, Real, Until, Child };
  Kind kind = None;
  double seconds = 0;            // Scaled / Real: duration, turned into a deadline by the runner
  std::function<bool()> until;   // Until: resume once it returns true
  coro::coroutine_handle<> child;  // Child: routine to run first
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }

  bool valid() const { return static_cast<bool>(h_); }
  /// Gives up ownership of the coroutine (the runner takes it).
  Handle release() { return std::exchange(h_, {}); }

  // Awaiting a Routine from inside another runs it to its end first.
  bool await_ready() const noexcept { return !h_; }
  template <class P>
  void await_suspend(coro::coroutine_handle<P> parent) {
    parent.promise().wait = RoutineWait{RoutineWait::Child, 0, {}, release()};
  }
  void await_resume() const noexcept {}

 private:
  Handle h_;
};

namespace detail {
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(coro::coroutine_handle<Routine::promise_type> h) { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits `seconds` of scaled game time (never ends while the time scale is 0).
inline detail::WaitAwaiter waitSeconds(float seconds) {
  return {RoutineWait{RoutineWait::Scaled, static_cast<double>(seconds), {}, {}}};
}
/// Waits `seconds` of real time, whatever the time scale.
inline detail::WaitAwaiter waitRealSeconds(float seconds) {
  return {RoutineWait{RoutineWait::Real, static_cast<double>(seconds), {}, {}}};
}
/// Waits until the next frame's routine step.
inline detail::WaitAwaiter nextFrame() { return {RoutineWait{RoutineWait::NextFrame, 0, {}, {}}}; }
/// Waits until `condition` returns true (checked once per frame).
inline detail::WaitAwaiter waitUntil(std::function<bool()> condition) {
  return {RoutineWait{RoutineWait::Until, 0, std::move(condition), {}}};
}

}  // namespace engine
