// Runtime assertions for mistakes in the code (not in data or input): in a debug build a broken
// one stops the program at once with its message and place; a release build compiles it out
// and goes on as the code around it says (usually with a logged stand-in).
#pragma once

namespace engine::detail {
/// Writes "file:line: assertion failed: message" to stderr and aborts.
[[noreturn]] void assertionFailed(const char* file, int line, const char* message);
}  // namespace engine::detail

#ifdef NDEBUG
#define ENGINE_ASSERT(condition, message) ((void)0)
#else
#define ENGINE_ASSERT(condition, message) \
  ((condition) ? (void)0 : ::engine::detail::assertionFailed(__FILE__, __LINE__, message))
#endif
