/*
 * Measures and draws lines of UTF-8 text with SDL_ttf. Each call first gets its font from open,
 * which keeps what it opens in fonts_ until the destructor runs. A failed open is not remembered,
 * so the next call tries the file again.
 */
#include "engine/platform/sdl/SdlTextRasterizer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>


#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlSurfaceCopy.h"

namespace engine {

SdlTextRasterizer::SdlTextRasterizer() {
  // TTF_Init and TTF_Quit count: each rasterizer holds one reference of its own.
  ready_ = TTF_Init() == 0;
  if (!ready_) Log::error(std::string("SDL_ttf failed to start: ") + TTF_GetError());
}

SdlTextRasterizer::~SdlTextRasterizer() {
  // Fonts go before TTF_Quit: closing one after the library has shut down is not allowed.
  for (auto& [key, f] : fonts_) TTF_CloseFont(f);
  if (ready_) TTF_Quit();
}

TTF_Font* SdlTextRasterizer::open(const Font& font, int pixelSize, std::string& error) {
  if (!ready_) {
    error = "SDL_ttf is not running";
    return nullptr;
  }
  auto key = std::make_pair(font.path, pixelSize);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(font.path.c_str(), pixelSize);
  if (!f) {
    error = TTF_GetError();
    return nullptr;
  }
  fonts_[key] = f;
  return f;
}

bool SdlTextRasterizer::measure(const Font& font, int pixelSize, const std::string& utf8, int& w, int& h,
                                std::string& error) {
  TTF_Font* f = open(font, pixelSize, error);
  if (!f) return false;
  if (TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0) {
    error = TTF_GetError();
    return false;
  }
  return true;
}

int SdlTextRasterizer::lineSkip(const Font& font, int pixelSize) {
  std::string error;
  TTF_Font* f = open(font, pixelSize, error);
  // Without a font the spacing falls back to the pixel size, 20 for a 20-pixel font, and the error
  // text is dropped.
  return f ? TTF_FontLineSkip(f) : pixelSize;
}

bool SdlTextRasterizer::covers(const Font& font, char32_t ch) {
  std::string error;
  // Coverage does not depend on size, so one fixed size serves every query and adds at most one
  // cache entry per file.
  TTF_Font* f = open(font, 16, error);
  return f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(ch)) != 0;
}

bool SdlTextRasterizer::render(const Font& font, int pixelSize, const std::string& utf8, int& w, int& h,
                               std::vector<std::uint8_t>& out, std::string& error) {
  TTF_Font* f = open(font, pixelSize, error);
  if (!f) return false;
  // White text leaves the glyph's shape in the alpha channel alone.
  SDL_Surface* s = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
  if (!s) {
    error = TTF_GetError();
    return false;
  }
  // The surface is freed in there on success and failure alike, so it must not be freed here.
  return takeSurfaceBottomUp(s, w, h, out, error);
}


}  // namespace engine
