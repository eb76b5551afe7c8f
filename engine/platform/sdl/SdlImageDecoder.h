// Image files through SDL_image: PNG, and SVG rasterised at the requested size.
#pragma once

#include "engine/render/ImageDecoder.h"

namespace engine {

class SdlImageDecoder : public ImageDecoder {
 public:
  bool decode(const std::string& path, int targetW, int targetH, int& w, int& h, std::vector<std::uint8_t>& rgbaBottomUp,
              std::string& error) override;
  bool writePng(const std::string& path, int w, int h, const std::uint8_t* rgbaBottomUp, std::string& error) override;
};

/// Installs an SdlImageDecoder as the process-wide decoder.
}  // namespace engine
