/*
 * Wraps the decoder's PNG writer so that a missing decoder and a failed write both end as a logged
 * error and false.
 */
#include "engine/render/ImageDecoder.h"

#include "engine/core/Log.h"

namespace engine {

bool writePng(ImageDecoder* d, const std::string& path, int w, int h, const std::uint8_t* rgbaBottomUp) {
  if (!d) {
    Log::error("Cannot write '" + path + "': no image decoder");
    return false;
  }
  std::string err;
  if (!d->writePng(path, w, h, rgbaBottomUp, err)) {
    Log::error("Cannot write '" + path + "': " + err);
    return false;
  }
  return true;
}

}  // namespace engine
