#include "engine/platform/sdl/SdlImageDecoder.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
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

// The value of attribute `name` inside one element's text, or "" (attribute names are matched
// whole, so "width" does not match "stroke-width").
std::string attribute(const std::string& element, const std::string& name) {
  for (size_t at = element.find(name); at != std::string::npos; at = element.find(name, at + 1)) {
    const bool startsName = at > 0 && std::isspace(static_cast<unsigned char>(element[at - 1]));
    size_t eq = at + name.size();
    while (eq < element.size() && std::isspace(static_cast<unsigned char>(element[eq]))) ++eq;
    if (!startsName || eq >= element.size() || element[eq] != '=') continue;
    size_t q = eq + 1;
    while (q < element.size() && std::isspace(static_cast<unsigned char>(element[q]))) ++q;
    if (q >= element.size() || (element[q] != '"' && element[q] != '\'')) return "";
    const size_t end = element.find(element[q], q + 1);
    return end == std::string::npos ? "" : element.substr(q + 1, end - q - 1);
  }
  return "";
}

// A length in pixels: a plain number or one ending in "px"; false otherwise (%, em, mm...).
bool pixelLength(const std::string& v, float& out) {
  if (v.empty()) return false;
  char* end = nullptr;
  const float f = std::strtof(v.c_str(), &end);
  std::string rest(end);
  while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) rest.pop_back();
  if (!(rest.empty() || rest == "px") || !(f > 0) || !(f < 1e6f)) return false;
  out = f;
  return true;
}

}  // namespace

bool svgDocumentSize(const std::string& text, float& w, float& h) {
  size_t at = text.find("<svg");
  while (at != std::string::npos && at + 4 < text.size() && !std::isspace(static_cast<unsigned char>(text[at + 4])))
    at = text.find("<svg", at + 1);
  if (at == std::string::npos) return false;
  const size_t close = text.find('>', at);
  if (close == std::string::npos) return false;
  const std::string element = text.substr(at, close - at);
  if (pixelLength(attribute(element, "width"), w) && pixelLength(attribute(element, "height"), h)) return true;
  float box[4];
  const std::string vb = attribute(element, "viewBox");
  if (std::sscanf(vb.c_str(), "%f%*[ ,]%f%*[ ,]%f%*[ ,]%f", &box[0], &box[1], &box[2], &box[3]) != 4) return false;
  if (!(box[2] > 0 && box[2] < 1e6f && box[3] > 0 && box[3] < 1e6f)) return false;
  w = box[2];
  h = box[3];
  return true;
}

bool SdlImageDecoder::measure(const std::string& path, int targetW, int targetH, int& w, int& h) {
  if (!endsWithSvg(path) || (targetW <= 0 && targetH <= 0)) return false;
  // The root element sits at the top of the file.
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string head(4096, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(in.gcount()));
  float dw = 0, dh = 0;
  if (!svgDocumentSize(head, dw, dh)) return false;
  // The rasteriser keeps the aspect ratio: the smaller scale of the two asked for.
  float scale;
  if (targetW > 0 && targetH > 0)
    scale = std::min(static_cast<float>(targetW) / dw, static_cast<float>(targetH) / dh);
  else if (targetW > 0)
    scale = static_cast<float>(targetW) / dw;
  else
    scale = static_cast<float>(targetH) / dh;
  w = static_cast<int>(std::ceil(dw * scale));
  h = static_cast<int>(std::ceil(dh * scale));
  return w > 0 && h > 0;
}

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
