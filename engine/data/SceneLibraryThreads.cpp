#include "engine/data/SceneLibraryThreads.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <cstdlib>
#include <algorithm>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace engine::SceneLibraryThreads {
namespace {

struct Pool {
  std::mutex lock;
  std::condition_variable changed;
  std::deque<std::function<void()>> tasks;
  std::vector<std::thread> threads;
  std::size_t idle = 0;      // threads waiting for a task
  std::size_t starting = 0;  // asked for, not yet idle

  // A kept thread's life: its heap is made while the process is quiet (the first allocation of
  // a thread maps its heap), then it takes tasks.
  void loop() {
    std::free(std::malloc(1));
    std::unique_lock<std::mutex> held(lock);
    --starting;
    for (;;) {
      ++idle;
      changed.wait(held, [&] { return !tasks.empty(); });
      --idle;
      std::function<void()> task = std::move(tasks.front());
      tasks.pop_front();
      held.unlock();
      task();
      task = nullptr;
      held.lock();
    }
  }

  // Starts one thread. Called with the lock held.
  void startLocked() {
    ++starting;
    threads.emplace_back([this] { loop(); });
  }
};

// Never destroyed, and its threads never joined: they wait for tasks until the process ends
// (none is running one by then: whoever gave it one waited for it). Joining them at the exit
// cost a start a millisecond or more: each thread's end hands its stack back to the system.
Pool& pool() {
  static Pool& p = *new Pool;
  return p;
}

}  // namespace

void prepare(std::size_t count) {
#ifdef __EMSCRIPTEN__
  (void)count;
#else
  Pool& p = pool();
  std::lock_guard<std::mutex> held(p.lock);
  // All from here, not each from the one before: each new thread's wait for its core would
  // come after the one before's.
  while (p.threads.size() < count) p.startLocked();
#endif
}

void run(std::function<void()> task) {
  Pool& p = pool();
  {
    std::lock_guard<std::mutex> held(p.lock);
    p.tasks.push_back(std::move(task));
    // Every task has a thread: those idle, those on their way, or one started now.
    if (p.tasks.size() > p.idle + p.starting) p.startLocked();
  }
  p.changed.notify_one();
}

void spread(std::size_t count, const std::function<void(std::size_t)>& piece) {
  struct Pieces {
    std::atomic<std::size_t> next{0};
    std::size_t count = 0;
    const std::function<void(std::size_t)>* piece = nullptr;
    std::mutex lock;
    std::condition_variable changed;
    std::size_t done = 0;
  };
  auto pieces = std::make_shared<Pieces>();
  pieces->count = count;
  pieces->piece = &piece;
  // `piece` is only called for a piece taken before the last is done, so while the caller waits.
  auto take = [pieces] {
    for (std::size_t i; (i = pieces->next.fetch_add(1)) < pieces->count;) {
      (*pieces->piece)(i);
      std::lock_guard<std::mutex> held(pieces->lock);
      if (++pieces->done == pieces->count) pieces->changed.notify_all();
    }
  };
  Pool& p = pool();
  {
    std::lock_guard<std::mutex> held(p.lock);
    // Threads busy now help once they are done: the pieces are left to whoever comes first.
    const std::size_t helpers = std::min(count > 0 ? count - 1 : 0, p.threads.size());
    for (std::size_t i = 0; i < helpers; ++i) p.tasks.push_back(take);
  }
  p.changed.notify_all();
  take();
  std::unique_lock<std::mutex> held(pieces->lock);
  pieces->changed.wait(held, [&] { return pieces->done == pieces->count; });
}

std::size_t kept() {
  Pool& p = pool();
  std::lock_guard<std::mutex> held(p.lock);
  return p.threads.size();
}

}  // namespace engine::SceneLibraryThreads
