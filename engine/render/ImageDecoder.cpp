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
  // Only clear pixels change, and they stay clear, so none takes a colour from another filled
  // one and the order does not matter. The neighbours are those the rasteriser looks at: counted
  // from the top, its first row and column never look back.
  for (int r = 0; r < h; ++r) {
    const int y = h - 1 - r;  // from the top
    std::uint8_t* row = px + static_cast<std::size_t>(r) * stride;
    for (int x = 0; x < w; ++x, row += 4) {
      if (row[3] != 0) continue;
      int red = 0, green = 0, blue = 0, n = 0;
      const auto add = [&](const std::uint8_t* q) {
        if (q[3] == 0) return;
        red += q[0], green += q[1], blue += q[2], ++n;
      };
      if (x - 1 > 0) add(row - 4);
      if (x + 1 < w) add(row + 4);
      if (y - 1 > 0) add(row + stride);  // the row above is the next one up in memory
      if (y + 1 < h) add(row - stride);
      if (n > 0) {
        row[0] = static_cast<std::uint8_t>(red / n);
        row[1] = static_cast<std::uint8_t>(green / n);
        row[2] = static_cast<std::uint8_t>(blue / n);
      }
    }
  }
}

}  // namespace engine
