// Image files through SDL_image: PNG, and SVG rasterised at the requested size.
#pragma once

#include "engine/render/ImageDecoder.h"

namespace engine {

class SdlImageDecoder : public ImageDecoder {
 public:
  bool decode(const std::string& path, int targetW, int targetH, int& w, int& h, std::vector<std::uint8_t>& rgbaBottomUp,
              std::string& error) override;
  bool writePng(const std::string& path, int w, int h, const std::uint8_t* rgbaBottomUp, std::string& error) override;
  /// SVG asked for at a size: the size its rasterising gives, from the root element's width and
  /// height (or its viewBox), read without rasterising. False for anything else.
  bool measure(const std::string& path, int targetW, int targetH, int& w, int& h) override;
};

/// The width and height (in pixels) of an SVG document's root element, from its width and height
/// attributes (plain or "px" numbers), else its viewBox. False when neither says.
bool svgDocumentSize(const std::string& text, float& w, float& h);
}  // namespace engine
