// Text from outside the program (file contents, command-line values, system messages) made safe
// to print on a terminal or in a log: control bytes and bytes that are not UTF-8 are written as
// \xNN escapes, so a damaged file cannot move the cursor, ring the bell or garble the console.
#pragma once

#include <string>
#include <string_view>

namespace engine {

/// `text` with every control byte (below 0x20, and 0x7F) and every byte that is not part of a
/// well-formed UTF-8 sequence replaced by "\xNN"; well-formed UTF-8 is kept as it is.
std::string printable(std::string_view text);
/// The same, appended to `out` (which keeps its storage from line to line).
void appendPrintable(std::string& out, std::string_view text);

}  // namespace engine
