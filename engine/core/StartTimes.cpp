/*
 * Collects timed marks from several threads and prints them to stderr, when an environment
 * variable turns this on. mark() appends to one shared list under a lock, and print() walks it
 * under the same lock without emptying it. While switched off, both return before the list is even
 * made.
 */
#include "engine/core/StartTimes.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine::StartTimes {
namespace {

using Clock = std::chrono::steady_clock;

struct Mark {
  Clock::time_point at;
  std::thread::id thread;
  // Kept as a bare pointer, so the text must outlive print(); about is copied.
  const char* what;
  std::string about;
};

struct Kept {
  Clock::time_point begin = Clock::now();
  std::mutex lock;
  std::vector<Mark> marks;
};

// Made by the first mark (main's first line), never destroyed: threads may mark until the end.
Kept& kept() {
  static Kept& k = *new Kept;
  return k;
}

}  // namespace

bool on() {
  static const bool wanted = [] {
    const char* v = std::getenv("CARWASH_START_TIMES");
    return v && *v && std::strcmp(v, "0") != 0;
  }();
  return wanted;
}

void mark(const char* what, std::string_view about) {
  if (!on()) return;
  Kept& k = kept();
  // The time is read before the lock, so waiting for it does not count; kept() comes earlier
  // still, so no mark precedes begin.
  Mark m{Clock::now(), std::this_thread::get_id(), what, std::string(about)};
  std::lock_guard<std::mutex> held(k.lock);
  k.marks.push_back(std::move(m));
}

void print() {
  if (!on()) return;
  Kept& k = kept();
  std::lock_guard<std::mutex> held(k.lock);
  std::vector<std::thread::id> threads;  // numbered as they first mark: 0 is main's
  for (const Mark& m : k.marks) {
    std::size_t n = 0;
    while (n < threads.size() && threads[n] != m.thread) ++n;
    if (n == threads.size()) threads.push_back(m.thread);
    // 12345 microseconds print as 12.345 ms.
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(m.at - k.begin).count();
    std::fprintf(stderr, "start: %7.3f ms  thread %zu  %s%s%s\n", static_cast<double>(us) / 1000.0, n, m.what,
                 m.about.empty() ? "" : " ", m.about.c_str());
  }
}

}  // namespace engine::StartTimes
