#include "engine/render/ImageDecoder.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
std::shared_ptr<ImageDecoder>& installed() {
  static std::shared_ptr<ImageDecoder> d;
  return d;
}
}  // namespace

void setImageDecoder(std::shared_ptr<ImageDecoder> decoder) { installed() = std::move(decoder); }

ImageDecoder* imageDecoder() { return installed().get(); }

bool writePng(const std::string& path, int w, int h, const std::uint8_t* rgbaBottomUp) {
  ImageDecoder* d = imageDecoder();
  if (!d) {
    Log::error("Cannot write '" + path + "': no image decoder installed");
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
