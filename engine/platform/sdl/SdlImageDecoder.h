// Image files through SDL_image: PNG, and SVG rasterised at the requested size. Files and
// sizes beyond the limits of engine/render/ImageDecoder.h are refused before decoding, so a
// hostile file cannot make the game allocate gigabytes.
#pragma once

#include <cstddef>
#include <map>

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
#ifdef __EMSCRIPTEN__
  /// A page's vector art goes to its art workers (web/artworker.c: the same rasteriser, so their
  /// pictures are decode()'s byte for byte); where they cannot (none, a failed one) decode()
  /// rasterises it on the page's thread. A page's decode() of an SVG is that same rasteriser.
  bool rasterisesAside() const override { return true; }
  int startAside(const std::string& path, int targetW, int targetH) override;
  Aside pollAside(int ticket, bool take, int& w, int& h, std::vector<std::uint8_t>& rgbaBottomUp,
                  std::string& why) override;
  void dropAside(int ticket) override;
#endif

  /// Decodes the bytes of a whole file: SVG when `svg` (the file's extension says so), else PNG.
  static bool decodeBytes(const std::uint8_t* data, std::size_t size, bool svg, int targetW, int targetH, int& w, int& h,
                          std::vector<std::uint8_t>& rgbaBottomUp, std::string& error);

 private:
#ifdef __EMSCRIPTEN__
  struct AsideSize {
    int w = 0, h = 0;
    std::string path;
    int targetW = 0, targetH = 0;
  };
  /// Logs how many bytes of a worker's picture differ from decode()'s ("Art checked: ...").
  void checkAside(const AsideSize& size, const std::vector<std::uint8_t>& worker);
  std::map<int, AsideSize> aside_;  // the workers' jobs by ticket, and their raster sizes
#endif
};

/// The size an SVG file declares on its root element (width and height, else its viewBox), in
/// pixels at 96 per inch; false when it declares none that can be read.
bool svgDeclaredSize(const char* text, std::size_t size, double& w, double& h);
/// The raster size (and scale) of a drawing of that declared size fitted into targetW x targetH
/// (one of them 0 keeps the aspect ratio), as the rasteriser fits it; false outside the limits.
bool svgRasterSize(double declaredW, double declaredH, int targetW, int targetH, float& scale, int& w, int& h);

/// Installs an SdlImageDecoder as the process-wide decoder.
}  // namespace engine
