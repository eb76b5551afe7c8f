// Feeds arbitrary bytes to the sound header reader: it gives a length of zero or more seconds,
// never reads outside the file.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/audio/ClipProbe.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const float seconds = engine::probeClipBytes(data, size);
  if (!std::isfinite(seconds) || seconds < 0) __builtin_trap();
  return 0;
}
