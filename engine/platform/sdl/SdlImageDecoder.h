// Image files through SDL_image: PNG, and SVG rasterised at the requested size. Files and
// sizes beyond the limits of engine/render/ImageDecoder.h are refused before decoding, so a
// hostile file cannot make the game allocate gigabytes.
#pragma once

#include <cstddef>

#include "engine/render/ImageDecoder.h"

namespace engine {

class SdlImageDecoder : public ImageDecoder {
 public:
  bool decode(const std::string& path, int targetW, int targetH, int& w, int& h, std::vector<std::uint8_t>& rgbaBottomUp,
              std::string& error) override;
  bool encodePng(int w, int h, const std::uint8_t* rgbaBottomUp, std::string& png, std::string& error) override;
  /// SVG asked for at a size: the size its rasterising gives, from the size its root element
  /// declares, read without rasterising. False for anything else.
  bool measure(const std::string& path, int targetW, int targetH, int& w, int& h) override;

  /// Decodes the bytes of a whole file: SVG when `svg` (the file's extension says so), else PNG.
  static bool decodeBytes(const std::uint8_t* data, std::size_t size, bool svg, int targetW, int targetH, int& w, int& h,
                          std::vector<std::uint8_t>& rgbaBottomUp, std::string& error);
};

/// The size an SVG file declares on its root element (width and height, else its viewBox), in
/// pixels at 96 per inch; false when it declares none that can be read.
bool svgDeclaredSize(const char* text, std::size_t size, double& w, double& h);

/// Installs an SdlImageDecoder as the process-wide decoder.
}  // namespace engine
