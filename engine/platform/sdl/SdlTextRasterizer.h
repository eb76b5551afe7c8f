// Text lines through SDL_ttf, with the opened fonts cached per file and pixel size.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "engine/ui/Font.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class SdlTextRasterizer : public TextRasterizer {
 public:
  SdlTextRasterizer();
  ~SdlTextRasterizer() override;
  // A copy would close the same fonts twice and call TTF_Quit once too often.
  SdlTextRasterizer(const SdlTextRasterizer&) = delete;
  SdlTextRasterizer& operator=(const SdlTextRasterizer&) = delete;

  bool render(const Font& font, int pixelSize, const std::string& utf8, int& w, int& h,
              std::vector<std::uint8_t>& rgbaBottomUp, std::string& error) override;
  bool measure(const Font& font, int pixelSize, const std::string& utf8, int& w, int& h, std::string& error) override;
  int lineSkip(const Font& font, int pixelSize) override;
  bool covers(const Font& font, char32_t ch) override;

 private:
  // The returned font stays owned by fonts_, so callers must not close it; null means `error` was
  // set.
  TTF_Font* open(const Font& font, int pixelSize, std::string& error);
  bool ready_ = false;
  // Keyed by path and pixel size: one file used at 16 and 24 pixels holds two open fonts. Nothing
  // is evicted before destruction.
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};


}  // namespace engine
