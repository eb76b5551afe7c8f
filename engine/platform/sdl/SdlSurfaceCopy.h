// Copies an SDL surface (top row first, any format) into our pixel layout: RGBA8, tightly
// packed, bottom row first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Surface;

namespace engine {

/// Takes ownership of `surface` (frees it). False with `error` when the conversion fails.
bool takeSurfaceBottomUp(SDL_Surface* surface, int& w, int& h, std::vector<std::uint8_t>& out, std::string& error);

}  // namespace engine
