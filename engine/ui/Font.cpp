/*
 * Creates font assets that hold only a path or a placeholder mark, without opening the font file,
 * and gives rasterizers default measurements taken from a full render() whose pixels are dropped.
 */
#include "engine/ui/Font.h"

namespace engine {

AssetRef<Font> Font::load(const std::string& path) {
  auto f = std::make_shared<Font>();
  f->path = path;
  f->name = path;
  return f;
}

AssetRef<Font> Font::makePlaceholder() {
  auto f = std::make_shared<Font>();
  f->name = "placeholder";
  f->placeholder = true;
  return f;
}

bool TextRasterizer::measure(const Font& font, int pixelSize, const std::string& utf8, int& w, int& h,
                             std::string& error) {
  std::vector<std::uint8_t> px;
  return render(font, pixelSize, utf8, w, h, px, error);
}

int TextRasterizer::lineSkip(const Font& font, int pixelSize) {
  int w = 0, h = 0;
  std::string error;
  // A failed measurement falls back to the pixel size, so lines still advance.
  return measure(font, pixelSize, "Ag", w, h, error) ? h : pixelSize;
}

}  // namespace engine
