/*
 * Turns bottom-up RGBA pixels into a PNG in memory through the decoder, then writes it to disk;
 * the shorter overload passes the reason for a failure to the log.
 */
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
  // A failed encode stops here, so the path is not touched.
  return d->encodePng(w, h, rgbaBottomUp, png, why) && writeWholeFile(path, png, why);
}

bool writePng(ImageDecoder* d, const std::string& path, int w, int h, const std::uint8_t* rgbaBottomUp) {
  std::string why;
  if (writePng(d, path, w, h, rgbaBottomUp, why)) return true;
  Log::error("Cannot write '" + path + "': " + why);
  return false;
}

}  // namespace engine
