// Reading the screenshots a headless run writes, in tests: pixels addressed from the top-left as
// on the screen, and counts of the pixels of a box that pass a colour test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/sdl/SdlImageDecoder.h"

namespace testkit {

struct Rgba {
  int r, g, b, a;
};

struct Shot {
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;  // bottom row first, as the decoder gives it
  Rgba at(int x, int yFromTop) const {
    const size_t i = (static_cast<size_t>(h - 1 - yFromTop) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
    return {px[i], px[i + 1], px[i + 2], px[i + 3]};
  }
  /// Pixels of the box from (x0, y0) to (x1, y1) inclusive, every `step`-th one each way, that
  /// pass `test`.
  int count(int x0, int y0, int x1, int y1, int step, const std::function<bool(Rgba)>& test) const {
    int n = 0;
    for (int y = y0; y <= y1; y += step)
      for (int x = x0; x <= x1; x += step)
        if (test(at(x, y))) ++n;
    return n;
  }
};

/// Decodes a PNG the game wrote; false with the reason.
inline bool readShot(const std::string& path, Shot& shot, std::string& why) {
  engine::SdlImageDecoder decoder;
  return decoder.decode(path, 0, 0, shot.w, shot.h, shot.px, why);
}

}  // namespace testkit
