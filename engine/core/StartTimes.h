// Where the start's time goes: with CARWASH_START_TIMES set, each mark is kept (its thread, and
// the microseconds since main began) and the list goes to stderr at the end. Off, a mark costs a
// load and a branch.
#pragma once

#include <string_view>

namespace engine::StartTimes {

/// Whether marks are kept (CARWASH_START_TIMES is set and not "0"); read once.
bool on();
/// Keeps a mark, from any thread: `what` (a literal), and what it was about (a scene's name).
void mark(const char* what, std::string_view about = {});
/// Writes the marks kept so far to stderr, one line each, in the order they were made.
void print();

}  // namespace engine::StartTimes
