// The threads the start's scene check runs on, kept for the whole process. On the machines we
// measure on, a new thread often waited milliseconds before it first ran (it is put on an idle
// core, which the host has to wake first), and a thread started by a thread that had itself
// just started waited twice: all are started at once, at the very beginning (prepare), and are
// there by the time the check's jobs are listed. A task given when none is waiting gets a new
// thread.
#pragma once

#include <cstddef>
#include <functional>

namespace engine::SceneLibraryThreads {

/// Starts threads until `count` are kept, each with its heap made; returns at once. Threads are
/// never started on a page.
void prepare(std::size_t count);
/// Runs `task` on a kept thread (one is started when none is waiting).
void run(std::function<void()> task);
/// Runs `count` pieces (each given its index) on the caller and on the kept threads, as they
/// come free (none is started for them), and returns when all are done. A thread that comes
/// late finds the pieces taken and goes back to waiting.
void spread(std::size_t count, const std::function<void(std::size_t)>& piece);
/// How many threads are kept (waiting or running a task).
std::size_t kept();

}  // namespace engine::SceneLibraryThreads
