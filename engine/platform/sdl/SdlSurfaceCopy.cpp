#include "engine/platform/sdl/SdlSurfaceCopy.h"

#include <SDL2/SDL.h>

namespace engine {

bool takeSurfaceBottomUp(SDL_Surface* surface, int& w, int& h, std::vector<std::uint8_t>& out, std::string& error) {
  // A surface already in our channel order is copied once, below, not converted into another
  // first (a colour key still goes through the conversion, which turns it into alpha).
  SDL_Surface* rgba = surface;
  if (surface->format->format != SDL_PIXELFORMAT_RGBA32 || SDL_HasColorKey(surface)) {
    rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
  }
  if (!rgba) {
    error = SDL_GetError();
    return false;
  }
  w = rgba->w;
  h = rgba->h;
  const size_t row = static_cast<size_t>(w) * 4;
  // Appended row by row rather than sized first: sizing fills every byte with zero before the
  // rows overwrite it, a loop as long as the picture (a screen-sized one is megabytes).
  out.clear();
  out.reserve(row * static_cast<size_t>(h));
  SDL_LockSurface(rgba);
  const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
  for (int y = 0; y < h; ++y) {  // SDL rows run from the top; ours from the bottom
    const std::uint8_t* from = src + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(rgba->pitch);
    out.insert(out.end(), from, from + row);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

}  // namespace engine
