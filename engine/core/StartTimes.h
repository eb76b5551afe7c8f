// Where the start's time goes: with CARWASH_START_TIMES set, each mark is kept (its thread, and
// the microseconds since main began) and the list goes to stderr at the end. Off, a mark costs a
// load and a branch. A page always keeps its marks until its first frame, and says its start
// part by part then (parts()).
#pragma once

#include <string>
#include <string_view>

namespace engine::StartTimes {

/// Whether marks are kept (CARWASH_START_TIMES is set and not "0"); read once.
bool on();
/// Keeps a mark, from any thread: `what` (a literal), and what it was about (a scene's name).
void mark(const char* what, std::string_view about = {});
/// Writes the marks kept so far to stderr, one line each, in the order they were made.
void print();
/// The main thread's marks of main's own steps (those without an `about`), each with the whole
/// ms since the one before ("types registered 9, platform made 17"); the first counts from the
/// page's opening on a page, from main's first mark natively.
std::string parts();
/// Keeps no more marks (a page's start has been said: later scene loads would only grow the list).
void stop();

}  // namespace engine::StartTimes
