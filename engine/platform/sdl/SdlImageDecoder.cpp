#include "engine/platform/sdl/SdlImageDecoder.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/platform/sdl/SdlSurfaceCopy.h"

namespace engine {

namespace {

bool endsWithSvg(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".svg";
}

}  // namespace

bool SdlImageDecoder::decode(const std::string& path, int targetW, int targetH, int& w, int& h,
                             std::vector<std::uint8_t>& out, std::string& error) {
  SDL_Surface* loaded = nullptr;
  if (endsWithSvg(path) && (targetW > 0 || targetH > 0)) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
      error = SDL_GetError();
      return false;
    }
    loaded = IMG_LoadSizedSVG_RW(rw, targetW, targetH);
    SDL_RWclose(rw);
  } else {
    loaded = IMG_Load(path.c_str());
  }
  if (!loaded) {
    error = IMG_GetError();
    return false;
  }
  return takeSurfaceBottomUp(loaded, w, h, out, error);
}

bool SdlImageDecoder::writePng(const std::string& path, int w, int h, const std::uint8_t* px, std::string& error) {
  if (w <= 0 || h <= 0 || !px) {
    error = "empty image";
    return false;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    error = SDL_GetError();
    return false;
  }
  const size_t row = static_cast<size_t>(w) * 4;
  auto* dst = static_cast<std::uint8_t*>(s->pixels);
  for (int y = 0; y < h; ++y) std::memcpy(dst + static_cast<size_t>(y) * s->pitch, px + static_cast<size_t>(h - 1 - y) * row, row);
  const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) error = IMG_GetError();
  SDL_FreeSurface(s);
  return ok;
}


}  // namespace engine
