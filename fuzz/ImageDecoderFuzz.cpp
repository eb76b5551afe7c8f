// Feeds arbitrary bytes to the image decoder. The first byte chooses SVG or PNG and a raster
// size; the rest is the file. A decode either fails with a message or gives an image within the
// size limits, tightly packed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "engine/platform/sdl/SdlImageDecoder.h"

// SDL keeps its error message in storage it allocates for the thread on the first error; make
// that happen before the first input so it is not taken for a leak of one.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SDL_SetError("warm-up");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t mode = data[0];
  const bool svg = mode & 1;
  // Raster sizes: none, one side, both, and sizes over the limit.
  static const int sides[] = {0, 1, 64, 300, 9000};
  const int targetW = sides[(mode >> 1) % 5];
  const int targetH = sides[(mode >> 4) % 5];
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;
  std::string error;
  if (engine::SdlImageDecoder::decodeBytes(data + 1, size - 1, svg, targetW, targetH, w, h, px, error)) {
    if (!engine::imageSizeAllowed(w, h)) __builtin_trap();
    if (px.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) __builtin_trap();
  } else if (error.empty()) {
    __builtin_trap();
  }
  return 0;
}
