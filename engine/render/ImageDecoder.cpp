#include "engine/render/ImageDecoder.h"

#include "engine/core/FileOutput.h"
#include "engine/core/Log.h"

namespace engine {

bool writePng(ImageDecoder* d, const std::string& path, int w, int h, const std::uint8_t* rgbaBottomUp, std::string& why) {
  if (!d) {
    why = "no image encoder";
    return false;
  }
  std::string png;
  return d->encodePng(w, h, rgbaBottomUp, png, why) && writeWholeFile(path, png, why);
}

bool writePng(ImageDecoder* d, const std::string& path, int w, int h, const std::uint8_t* rgbaBottomUp) {
  std::string why;
  if (writePng(d, path, w, h, rgbaBottomUp, why)) return true;
  Log::error("Cannot write '" + path + "': " + why);
  return false;
}

void fillClearEdges(std::uint8_t* px, int w, int h) {
  if (!px || w <= 0 || h <= 0) return;
  const std::size_t stride = static_cast<std::size_t>(w) * 4;
  // In place and in reading order, with the neighbours the rasteriser looks at (its first row
  // and column never look back), so that both give the same texels.
  for (int y = 0; y < h; ++y) {
    std::uint8_t* row = px + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < w; ++x, row += 4) {
      if (row[3] != 0) continue;
      int r = 0, g = 0, b = 0, n = 0;
      const auto add = [&](const std::uint8_t* q) {
        if (q[3] == 0) return;
        r += q[0], g += q[1], b += q[2], ++n;
      };
      if (x - 1 > 0) add(row - 4);
      if (x + 1 < w) add(row + 4);
      if (y - 1 > 0) add(row - stride);
      if (y + 1 < h) add(row + stride);
      if (n > 0) {
        row[0] = static_cast<std::uint8_t>(r / n);
        row[1] = static_cast<std::uint8_t>(g / n);
        row[2] = static_cast<std::uint8_t>(b / n);
      }
    }
  }
}

}  // namespace engine
