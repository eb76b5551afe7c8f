#include "engine/platform/sdl/SdlImageDecoder.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/FileInput.h"
#include "engine/platform/sdl/SdlSurfaceCopy.h"

namespace engine {

namespace {

bool endsWithSvg(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".svg";
}

std::string sizeText(long long w, long long h) { return std::to_string(w) + "x" + std::to_string(h); }

std::string limitText() {
  return "the limit is " + std::to_string(kMaxImageSide) + " pixels a side and " + std::to_string(kMaxImagePixels) +
         " pixels in all";
}

std::uint32_t be32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
}

// "12", "12.5px", "10mm", " 3in ": a length in pixels at 96 per inch; false for anything else
// (percentages, em, garbage).
bool svgLength(const std::string& s, double& px) {
  const char* begin = s.c_str();
  char* end = nullptr;
  double v = std::strtod(begin, &end);
  if (end == begin || !std::isfinite(v)) return false;
  std::string unit(end);
  unit.erase(std::remove_if(unit.begin(), unit.end(), [](unsigned char c) { return std::isspace(c); }), unit.end());
  static const struct {
    const char* name;
    double factor;
  } units[] = {{"", 1}, {"px", 1}, {"pt", 96.0 / 72}, {"pc", 16}, {"mm", 96 / 25.4}, {"cm", 96 / 2.54}, {"in", 96}};
  for (auto& u : units)
    if (unit == u.name) {
      px = v * u.factor;
      return true;
    }
  return false;
}

// Whether the SVG text ends with the end of its root element (then only space or comments): a
// file cut short still rasterises what it has, and would be drawn without a word.
bool svgWhole(const char* text, std::size_t size) {
  const std::string s(text, size);
  size_t end = s.rfind("</svg");
  if (end == std::string::npos) return false;
  end = s.find('>', end);
  if (end == std::string::npos) return false;
  for (size_t i = end + 1; i < s.size();) {
    if (std::isspace(static_cast<unsigned char>(s[i]))) {
      ++i;
    } else if (s.compare(i, 4, "<!--") == 0) {
      const size_t close = s.find("-->", i + 4);
      if (close == std::string::npos) return false;
      i = close + 3;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

bool svgDeclaredSize(const char* text, std::size_t size, double& w, double& h) {
  const std::string s(text, size);
  size_t i = 0;
  // Skip the XML declaration, comments, doctypes and processing instructions to the root tag.
  while ((i = s.find('<', i)) != std::string::npos) {
    if (s.compare(i, 4, "<!--") == 0) {
      i = s.find("-->", i + 4);
      if (i == std::string::npos) return false;
      continue;
    }
    if (i + 1 < s.size() && (s[i + 1] == '?' || s[i + 1] == '!')) {
      i = s.find('>', i);
      if (i == std::string::npos) return false;
      continue;
    }
    break;
  }
  if (i == std::string::npos || s.compare(i, 4, "<svg") != 0 || i + 4 >= s.size() ||
      !(std::isspace(static_cast<unsigned char>(s[i + 4])) || s[i + 4] == '>' || s[i + 4] == '/'))
    return false;
  i += 4;
  std::string width, height, viewBox;
  bool haveW = false, haveH = false, haveVb = false;
  while (i < s.size()) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    if (i >= s.size() || s[i] == '>' || s[i] == '/') break;
    size_t nameStart = i;
    while (i < s.size() && s[i] != '=' && s[i] != '>' && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    std::string name = s.substr(nameStart, i - nameStart);
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    if (i >= s.size() || s[i] != '=') continue;  // an attribute without a value
    ++i;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    if (i >= s.size() || (s[i] != '"' && s[i] != '\'')) return false;
    char quote = s[i++];
    size_t close = s.find(quote, i);
    if (close == std::string::npos) return false;
    std::string value = s.substr(i, close - i);
    i = close + 1;
    if (name == "width") width = value, haveW = true;
    if (name == "height") height = value, haveH = true;
    if (name == "viewBox") viewBox = value, haveVb = true;
  }
  double vb[4] = {};
  bool vbOk = false;
  if (haveVb) {
    std::replace(viewBox.begin(), viewBox.end(), ',', ' ');
    const char* p = viewBox.c_str();
    vbOk = true;
    for (double& v : vb) {
      char* end = nullptr;
      v = std::strtod(p, &end);
      if (end == p || !std::isfinite(v)) vbOk = false;
      p = end;
    }
  }
  if (!(haveW ? svgLength(width, w) : (vbOk && (w = vb[2], true)))) return false;
  if (!(haveH ? svgLength(height, h) : (vbOk && (h = vb[3], true)))) return false;
  return w > 0 && h > 0;
}

bool SdlImageDecoder::decodeBytes(const std::uint8_t* data, std::size_t size, bool svg, int targetW, int targetH, int& w,
                                  int& h, std::vector<std::uint8_t>& out, std::string& error) {
  if (size > kMaxImageFileBytes) {
    error = "the file is larger than " + std::to_string(kMaxImageFileBytes >> 20) + " MiB";
    return false;
  }
  targetW = std::max(0, targetW);
  targetH = std::max(0, targetH);
  if ((targetW > 0 || targetH > 0) && !imageSizeAllowed(std::max(1, targetW), std::max(1, targetH))) {
    error = "the raster size " + sizeText(targetW, targetH) + " is too large (" + limitText() + ")";
    return false;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!rw) {
    error = SDL_GetError();
    return false;
  }
  SDL_Surface* loaded = nullptr;
  if (svg && !svgWhole(reinterpret_cast<const char*>(data), size)) {
    SDL_RWclose(rw);
    error = "the SVG is cut short (it does not end with </svg>)";
    return false;
  }
  if (svg) {
    // SDL_image fits the drawing inside the box it is given, keeping the aspect ratio, so a box
    // within the limits bounds what it allocates whatever the file claims. An open side of the
    // box gets the most the other side leaves.
    int boxW = targetW, boxH = targetH;
    if (boxW == 0 && boxH == 0) {
      double dw = 0, dh = 0;
      if (!svgDeclaredSize(reinterpret_cast<const char*>(data), size, dw, dh)) {
        SDL_RWclose(rw);
        error = "the SVG declares no width and height (or viewBox) in pixels; give a raster size (@WxH)";
        return false;
      }
      if (!(dw <= kMaxImageSide && dh <= kMaxImageSide) ||
          !imageSizeAllowed(static_cast<long long>(std::ceil(dw)), static_cast<long long>(std::ceil(dh)))) {
        SDL_RWclose(rw);
        error = "the SVG's own size " + sizeText(static_cast<long long>(std::ceil(std::min(dw, 1e9))),
                                                 static_cast<long long>(std::ceil(std::min(dh, 1e9)))) +
                " is too large (" + limitText() + ")";
        return false;
      }
      boxW = static_cast<int>(std::ceil(dw));
      boxH = static_cast<int>(std::ceil(dh));
    } else if (boxH == 0) {
      boxH = static_cast<int>(std::min<long long>(kMaxImageSide, kMaxImagePixels / boxW));
    } else if (boxW == 0) {
      boxW = static_cast<int>(std::min<long long>(kMaxImageSide, kMaxImagePixels / boxH));
    }
    loaded = IMG_LoadSizedSVG_RW(rw, boxW, boxH);
  } else {
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < 8 || std::memcmp(data, signature, 8) != 0) {
      SDL_RWclose(rw);
      error = "not a PNG image";
      return false;
    }
    // The header chunk comes first: its size is checked before anything is allocated for it.
    if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) {
      SDL_RWclose(rw);
      error = "the PNG has no header";
      return false;
    }
    const long long pw = be32(data + 16), ph = be32(data + 20);
    if (!imageSizeAllowed(pw, ph)) {
      SDL_RWclose(rw);
      error = "the PNG's size " + sizeText(pw, ph) + " is " + (pw > 0 && ph > 0 ? "too large (" + limitText() + ")" : "empty");
      return false;
    }
    loaded = IMG_LoadPNG_RW(rw);
  }
  SDL_RWclose(rw);
  if (!loaded) {
    error = IMG_GetError();
    return false;
  }
  if (!imageSizeAllowed(loaded->w, loaded->h)) {
    error = "the decoded size " + sizeText(loaded->w, loaded->h) + " is outside the limits";
    SDL_FreeSurface(loaded);
    return false;
  }
  return takeSurfaceBottomUp(loaded, w, h, out, error);
}

bool SdlImageDecoder::decode(const std::string& path, int targetW, int targetH, int& w, int& h,
                             std::vector<std::uint8_t>& out, std::string& error) {
  std::string data;
  bool tooLarge = false;
  if (!readWholeFile(path, data, kMaxImageFileBytes, tooLarge)) {
    error = tooLarge ? "the file is larger than " + std::to_string(kMaxImageFileBytes >> 20) + " MiB"
                     : std::string("cannot open the file");
    return false;
  }
  return decodeBytes(reinterpret_cast<const std::uint8_t*>(data.data()), data.size(), endsWithSvg(path), targetW,
                     targetH, w, h, out, error);
}

bool SdlImageDecoder::measure(const std::string& path, int targetW, int targetH, int& w, int& h) {
  if (!endsWithSvg(path) || (targetW <= 0 && targetH <= 0)) return false;
  // The root element sits at the top of the file. (A scene's load measures every picture it
  // names: only the file's start is read.)
  std::string head;
  if (!readFileStart(path, head, 4096)) return false;
  double dw = 0, dh = 0;
  if (!svgDeclaredSize(head.data(), head.size(), dw, dh) || !(dw > 0 && dh > 0)) return false;
  // The rasteriser fits the drawing in the box asked for, keeping the aspect ratio: the smaller
  // scale of the two (computed in float, as it does).
  const float fw = static_cast<float>(dw), fh = static_cast<float>(dh);
  float scale;
  if (targetW > 0 && targetH > 0)
    scale = std::min(static_cast<float>(targetW) / fw, static_cast<float>(targetH) / fh);
  else if (targetW > 0)
    scale = static_cast<float>(targetW) / fw;
  else
    scale = static_cast<float>(targetH) / fh;
  const double mw = std::ceil(static_cast<double>(fw * scale)), mh = std::ceil(static_cast<double>(fh * scale));
  if (!(mw >= 1 && mh >= 1 && mw <= kMaxImageSide && mh <= kMaxImageSide)) return false;
  if (!imageSizeAllowed(static_cast<long long>(mw), static_cast<long long>(mh))) return false;
  w = static_cast<int>(mw);
  h = static_cast<int>(mh);
  return true;
}

namespace {

// An SDL stream that appends what is written to a string: the encoder fills memory, and the
// file is written (and checked) in one piece afterwards.
SDL_RWops* stringWriter(std::string& out) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &out;
  rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
  rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
    auto& s = *static_cast<std::string*>(c->hidden.unknown.data1);
    if (whence == RW_SEEK_END || (whence == RW_SEEK_CUR && offset == 0) ||
        (whence == RW_SEEK_SET && offset == static_cast<Sint64>(s.size())))
      return static_cast<Sint64>(s.size());
    return SDL_SetError("a PNG being encoded cannot seek");
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t n) -> size_t {
    static_cast<std::string*>(c->hidden.unknown.data1)->append(static_cast<const char*>(p), size * n);
    return n;
  };
  rw->close = [](SDL_RWops* c) -> int {
    SDL_FreeRW(c);
    return 0;
  };
  return rw;
}

}  // namespace

bool SdlImageDecoder::encodePng(int w, int h, const std::uint8_t* px, std::string& png, std::string& error) {
  png.clear();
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
  SDL_RWops* rw = stringWriter(png);
  const bool ok = rw && IMG_SavePNG_RW(s, rw, 1) == 0;
  if (!ok) error = rw ? IMG_GetError() : SDL_GetError();
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace engine
