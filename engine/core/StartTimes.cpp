#include "engine/core/StartTimes.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine::StartTimes {
namespace {

using Clock = std::chrono::steady_clock;

struct Mark {
  double ms;  // since main's first mark; on a page, since the page was opened
  std::thread::id thread;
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

std::atomic<bool> stopped{false};

double now(const Kept& k) {
#ifdef __EMSCRIPTEN__
  (void)k;
  return emscripten_get_now();
#else
  return std::chrono::duration<double, std::milli>(Clock::now() - k.begin).count();
#endif
}

}  // namespace

bool on() {
#ifdef __EMSCRIPTEN__
  static const bool wanted = true;
#else
  static const bool wanted = [] {
    const char* v = std::getenv("CARWASH_START_TIMES");
    return v && *v && std::strcmp(v, "0") != 0;
  }();
#endif
  return wanted && !stopped.load(std::memory_order_relaxed);
}

void stop() { stopped.store(true, std::memory_order_relaxed); }

void mark(const char* what, std::string_view about) {
  if (!on()) return;
  Kept& k = kept();
  Mark m{now(k), std::this_thread::get_id(), what, std::string(about)};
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
    std::fprintf(stderr, "start: %7.3f ms  thread %zu  %s%s%s\n", m.ms, n, m.what,
                 m.about.empty() ? "" : " ", m.about.c_str());
  }
}

std::string parts() {
  Kept& k = kept();
  std::lock_guard<std::mutex> held(k.lock);
  std::string line;
  if (k.marks.empty()) return line;
  const std::thread::id mainThread = k.marks.front().thread;
  // Rounded where they fall rather than part by part, so that the parts add up to the last.
#ifdef __EMSCRIPTEN__
  long before = 0;
#else
  long before = std::lround(k.marks.front().ms);
#endif
  for (const Mark& m : k.marks) {
    if (m.thread != mainThread || !m.about.empty()) continue;
    const long at = std::lround(m.ms);
    line += (line.empty() ? "" : ", ") + std::string(m.what) + " " + std::to_string(at - before);
    before = at;
  }
  return line;
}

}  // namespace engine::StartTimes
