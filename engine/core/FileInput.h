// Reading a whole file into memory.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

/// The bytes of the file at `path`, read to its end in large pieces (a stream copied a character
/// at a time costs the web build, whose files are read through JavaScript, tens of milliseconds a
/// scene). False when it cannot be opened or a read fails; `out` then holds what was read.
bool readWholeFile(const std::string& path, std::string& out);
/// The same for a file that may hold at most `limit` bytes: a larger one is refused (false,
/// `tooLarge` set, `out` empty) once that much has been read, never held whole.
bool readWholeFile(const std::string& path, std::string& out, std::size_t limit, bool& tooLarge);
/// The first `count` bytes of the file at `path` (all of it when it is shorter: `out` is then
/// shorter too), for a look at what kind of file it is. False when it cannot be opened or a
/// read fails.
bool readFileStart(const std::string& path, std::string& out, std::size_t count);

}  // namespace engine
