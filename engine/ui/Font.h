// A TrueType font file; sizes are chosen where text is drawn. Rasterising is done by the
// platform's TextRasterizer (Platform::textRasterizer; SDL_ttf in the SDL platform).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

class Font : public Asset {
 public:
  std::string path;
  static AssetRef<Font> load(const std::string& path);
  /// Stands in for a font file that is missing or damaged: texts in it are drawn as a box per
  /// character, so the label still shows where it is.
  static AssetRef<Font> makePlaceholder();
  bool placeholder = false;
  /// Set once the rasterizer has failed on this font (reported once; drawn as boxes since).
  bool failed = false;
};

/// Turns a line of text into white-on-transparent RGBA8 pixels (bottom row first).
class TextRasterizer {
 public:
  virtual ~TextRasterizer() = default;
  virtual bool render(const Font& font, int pixelSize, const std::string& utf8, int& w, int& h,
                      std::vector<std::uint8_t>& rgbaBottomUp, std::string& error) = 0;
  /// The size in pixels that render() gives the line, without drawing it where the rasterizer
  /// can (this default draws it).
  virtual bool measure(const Font& font, int pixelSize, const std::string& utf8, int& w, int& h, std::string& error);
  /// Pixels from the top of one line to the top of the next.
  virtual int lineSkip(const Font& font, int pixelSize);
  /// Whether the font has its own glyph for a character (rather than a missing-glyph box).
  /// True where the rasterizer cannot tell.
  virtual bool covers(const Font& font, char32_t ch) {
    (void)font, (void)ch;
    return true;
  }
};

}  // namespace engine
