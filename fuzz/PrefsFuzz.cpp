// Feeds arbitrary bytes to the preferences file reader. A file is either read whole or refused
// as damaged; what is read writes back to a text that reads as the same values, and every key
// survives escaping.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::map<std::string, int> values{{"untouched", 1}};
  if (engine::Prefs::parse(text, values)) {
    const std::string written = engine::Prefs::format(values);
    std::map<std::string, int> again;
    if (!engine::Prefs::parse(written, again) || again != values) __builtin_trap();
    if (engine::Prefs::format(again) != written) __builtin_trap();
  } else if (values != std::map<std::string, int>{{"untouched", 1}}) {
    __builtin_trap();  // a refused file leaves what the caller had
  }
  std::string key;
  if (!engine::Prefs::unescape(engine::Prefs::escape(text), key) || key != text) __builtin_trap();
  return 0;
}
