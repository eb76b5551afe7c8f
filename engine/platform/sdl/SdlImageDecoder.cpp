#include "engine/platform/sdl/SdlImageDecoder.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/FileInput.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlSurfaceCopy.h"

namespace engine {

namespace {

// Ignores case, so "icon.SVG" counts. The length test comes first because size() - 4 would wrap
// around on a shorter path.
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

// PNG stores its numbers with the high byte first: 00 00 02 80 gives 640. Each byte is widened
// before the shift, as a promoted int could overflow at << 24.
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
  // strtod also accepts "inf" and "nan", hence the finite test beside the one for no number at
  // all.
  if (end == begin || !std::isfinite(v)) return false;
  std::string unit(end);
  unit.erase(std::remove_if(unit.begin(), unit.end(), [](unsigned char c) { return std::isspace(c); }), unit.end());
  // Factors follow from 96 pixels to the inch: "72pt" is 72 * 96 / 72 = 96 and "3in" is 288. A
  // bare number has the empty unit and counts as pixels.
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
  // The text comes with a length and need not end in a zero byte, so it is copied before any
  // searching.
  const std::string s(text, size);
  size_t i = 0;
  // Skip the XML declaration, comments, doctypes and processing instructions to the root tag.
  while ((i = s.find('<', i)) != std::string::npos) {
    // Comments are tested before the general "<!" case because they may contain '>': "<!-- a > b
    // -->" has to end at "-->".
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
  // The character after "<svg" must end the name, so a tag such as "<svgx" is not taken for the
  // root.
  if (i == std::string::npos || s.compare(i, 4, "<svg") != 0 || i + 4 >= s.size() ||
      !(std::isspace(static_cast<unsigned char>(s[i + 4])) || s[i + 4] == '>' || s[i + 4] == '/'))
    return false;
  i += 4;
  std::string width, height, viewBox;
  bool haveW = false, haveH = false, haveVb = false;
  // One attribute per round. Names are compared whole, so "stroke-width" does not pass for
  // "width", and a repeated attribute leaves its last value.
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
    // Searching for the same quote that opened the value lets it hold '>', '/' or the other kind
    // of quote.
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
    // Reads four numbers, commas already turned to blanks: "0,0,24,12" gives a width of 24 and a
    // height of 12. After a failed read p stays put, so the remaining reads fail too.
    for (double& v : vb) {
      char* end = nullptr;
      v = std::strtod(p, &end);
      if (end == p || !std::isfinite(v)) vbOk = false;
      p = end;
    }
  }
  // The viewBox stands in only for an absent attribute. A width that is present but unreadable,
  // such as "100%", fails the call even with a good viewBox. Each side is chosen separately, and w
  // may already be written when false is returned.
  if (!(haveW ? svgLength(width, w) : (vbOk && (w = vb[2], true)))) return false;
  if (!(haveH ? svgLength(height, h) : (vbOk && (h = vb[3], true)))) return false;
  return w > 0 && h > 0;
}

namespace {

// The box an SVG is rasterised into. SDL_image fits the drawing inside the box it is given,
// keeping the aspect ratio, so a box within the limits bounds what it allocates whatever the
// file claims. An open side of the box gets the most the other side leaves.
bool svgBox(const char* data, std::size_t size, int targetW, int targetH, int& boxW, int& boxH, std::string& error) {
  boxW = targetW, boxH = targetH;
  if (boxW == 0 && boxH == 0) {
    double dw = 0, dh = 0;
    if (!svgDeclaredSize(data, size, dw, dh)) {
      error = "the SVG declares no width and height (or viewBox) in pixels; give a raster size (@WxH)";
      return false;
    }
    if (!(dw <= kMaxImageSide && dh <= kMaxImageSide) ||
        !imageSizeAllowed(static_cast<long long>(std::ceil(dw)), static_cast<long long>(std::ceil(dh)))) {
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
  return true;
}

#ifdef __EMSCRIPTEN__
// The page's own rasteriser (below).
bool rasteriseOnPage(const std::uint8_t* data, std::size_t size, int boxW, int boxH, int& w, int& h,
                     std::vector<std::uint8_t>& out, std::string& error);
#endif

}  // namespace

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
    int boxW = 0, boxH = 0;
    if (!svgBox(reinterpret_cast<const char*>(data), size, targetW, targetH, boxW, boxH, error)) {
      SDL_RWclose(rw);
      return false;
    }
#ifdef __EMSCRIPTEN__
    SDL_RWclose(rw);
    return rasteriseOnPage(data, size, boxW, boxH, w, h, out, error);
#else
    loaded = IMG_LoadSizedSVG_RW(rw, boxW, boxH);
#endif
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
  float scale = 0;
  return svgDeclaredSize(head.data(), head.size(), dw, dh) && svgRasterSize(dw, dh, targetW, targetH, scale, w, h);
}

bool svgRasterSize(double dw, double dh, int targetW, int targetH, float& scale, int& w, int& h) {
  if (!(dw > 0 && dh > 0) || (targetW <= 0 && targetH <= 0)) return false;
  // The rasteriser fits the drawing in the box asked for, keeping the aspect ratio: the smaller
  // scale of the two (computed in float, as it does).
  const float fw = static_cast<float>(dw), fh = static_cast<float>(dh);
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

#ifdef __EMSCRIPTEN__

namespace {

// The page's side. Its vector art is rasterised by the game image loader's own SVG code
// compiled on its own (web/artworker.c), which the page (web/shell.html, Module.artWorkers) runs
// in a few workers and on its own thread. A job goes to the workers with a copy of the file's
// bytes; its pixels come back in a later task, bottom row first already, and wait in
// Module.engineArt.jobs by ticket: {state: 0 coming, 1 done, -1 failed; pixels; why}.
// A job's ticket is the page's own count (a page may have several decoders); 0 when no worker takes it.
EM_JS(int, engine_art_start, (const std::uint8_t* bytes, int size, int boxW, int boxH, int w, int h), {
  const pool = Module.artWorkers;
  if (!pool) return 0;
  const art = Module.engineArt || (Module.engineArt = {jobs: new Map(), last: 0});
  const ticket = art.last + 1;
  const job = {state: 0, pixels: null, why: ""};
  const svg = HEAPU8.slice(bytes, bytes + size).buffer;
  if (!pool.send(ticket, svg, boxW, boxH, w * h, (m) => {
        if (job.state !== 0) return;  // dropped meanwhile
        if (m.pixels && m.w === w && m.h === h) {
          job.pixels = new Uint8Array(m.pixels);
          job.state = 1;
        } else {
          job.why = m.why || ("the worker's picture came out " + m.w + "x" + m.h);
          job.state = -1;
        }
      }))
    return 0;
  art.last = ticket;
  art.jobs.set(ticket, job);
  return ticket;
});

EM_JS(int, engine_art_state, (int ticket), {
  const job = Module.engineArt && Module.engineArt.jobs.get(ticket);
  return job ? job.state : -1;
});

// Copies a done job's pixels to `to` (`bytes` of them) and forgets the job.
EM_JS(int, engine_art_take, (int ticket, std::uint8_t* to, int bytes), {
  const job = Module.engineArt && Module.engineArt.jobs.get(ticket);
  Module.engineArt && Module.engineArt.jobs.delete(ticket);
  if (!job || job.state !== 1 || job.pixels.length !== bytes) return 0;
  HEAPU8.set(job.pixels, to);
  return 1;
});

// Why a job failed, malloc'd (or 0).
EM_JS(char*, engine_art_why, (int ticket), {
  const job = Module.engineArt && Module.engineArt.jobs.get(ticket);
  const why = job ? job.why : "the page forgot the picture";
  const n = lengthBytesUTF8(why) + 1;
  const p = _malloc(n);
  if (p) stringToUTF8(why, p, n);
  return p;
});

// Whether each picture from the workers is compared with the page thread's own (the web test
// asks for it before the page starts).
EM_JS(int, engine_art_checking, (), { return globalThis.engineArtCheck ? 1 : 0; });

EM_JS(void, engine_art_drop, (int ticket), {
  const job = Module.engineArt && Module.engineArt.jobs.get(ticket);
  if (!job) return;
  if (job.state === 0) job.state = -1;
  Module.engineArt.jobs.delete(ticket);
});

// Rasterises an SVG file's bytes on the page's thread: its size in wh[0], wh[1], the pixels kept
// in the rasteriser's memory for engine_art_here_take; 0 with nothing kept when it cannot.
EM_JS(int, engine_art_here, (const std::uint8_t* bytes, int size, int boxW, int boxH, int* wh), {
  const art = Module.artWorkers && Module.artWorkers.here();
  if (!art) return 0;
  const text = art.art_alloc(size + 1);
  if (!text) return 0;
  const heap = new Uint8Array(art.memory.buffer);
  heap.set(HEAPU8.subarray(bytes, bytes + size), text);
  heap[text + size] = 0;
  const at = art.art_raster(text, boxW, boxH);
  if (!at) return 0;
  Module.engineArtHere = at;
  HEAP32[wh >> 2] = art.art_width();
  HEAP32[(wh >> 2) + 1] = art.art_height();
  return 1;
});

EM_JS(void, engine_art_here_take, (std::uint8_t* to, int bytes), {
  const art = Module.artWorkers.here();
  const at = Module.engineArtHere;
  Module.engineArtHere = 0;
  if (to) HEAPU8.set(new Uint8Array(art.memory.buffer, at, bytes), to);
  art.art_free(at);
});

bool rasteriseOnPage(const std::uint8_t* data, std::size_t size, int boxW, int boxH, int& w, int& h,
                     std::vector<std::uint8_t>& out, std::string& error) {
  int wh[2] = {0, 0};
  if (!engine_art_here(data, static_cast<int>(size), boxW, boxH, wh)) {
    error = "the page's rasteriser cannot read the drawing";
    return false;
  }
  if (!imageSizeAllowed(wh[0], wh[1])) {
    engine_art_here_take(nullptr, 0);
    error = "the decoded size " + sizeText(wh[0], wh[1]) + " is outside the limits";
    return false;
  }
  w = wh[0];
  h = wh[1];
  out.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  engine_art_here_take(out.data(), static_cast<int>(out.size()));
  return true;
}

}  // namespace

int SdlImageDecoder::startAside(const std::string& path, int targetW, int targetH) {
  if (!endsWithSvg(path)) return 0;
  // What the workers would be given is checked as decode() checks it: anything it refuses is
  // left to decode(), which says why.
  std::string data, error;
  bool tooLarge = false;
  double dw = 0, dh = 0;
  float scale = 0;
  int boxW = 0, boxH = 0;
  AsideSize size;
  if (!readWholeFile(path, data, kMaxImageFileBytes, tooLarge) || !svgWhole(data.data(), data.size()) ||
      !svgDeclaredSize(data.data(), data.size(), dw, dh) || !svgRasterSize(dw, dh, targetW, targetH, scale, size.w, size.h) ||
      !svgBox(data.data(), data.size(), targetW, targetH, boxW, boxH, error))
    return 0;
  const int ticket = engine_art_start(reinterpret_cast<const std::uint8_t*>(data.data()), static_cast<int>(data.size()),
                                      boxW, boxH, size.w, size.h);
  if (!ticket) {
    static bool told = false;
    if (!std::exchange(told, true)) Log::warning("The page has no art workers: the game rasterises its art itself");
    return 0;
  }
  size.path = path;
  size.targetW = targetW;
  size.targetH = targetH;
  aside_[ticket] = size;
  return ticket;
}

ImageDecoder::Aside SdlImageDecoder::pollAside(int ticket, bool take, int& w, int& h, std::vector<std::uint8_t>& out,
                                               std::string& why) {
  auto it = aside_.find(ticket);
  const int state = it == aside_.end() ? -1 : engine_art_state(ticket);
  if (state == 0) return Aside::Pending;
  if (state < 0) {
    if (char* text = engine_art_why(ticket)) {
      why = text;
      std::free(text);
    }
    return Aside::Failed;
  }
  if (!take) return Aside::Done;
  const AsideSize size = it->second;
  aside_.erase(it);
  out.resize(static_cast<std::size_t>(size.w) * static_cast<std::size_t>(size.h) * 4);
  if (!engine_art_take(ticket, out.data(), static_cast<int>(out.size()))) {
    why = "the worker's picture came out of another size";
    return Aside::Failed;
  }
  if (engine_art_checking()) checkAside(size, out);
  w = size.w;
  h = size.h;
  return Aside::Done;
}

void SdlImageDecoder::checkAside(const AsideSize& size, const std::vector<std::uint8_t>& worker) {
  int w = 0, h = 0;
  std::vector<std::uint8_t> own;
  std::string why;
  if (!decode(size.path, size.targetW, size.targetH, w, h, own, why) || own.size() != worker.size()) {
    Log::warning("Art check: '" + size.path + "' cannot be compared: " + (why.empty() ? "another size" : why));
    return;
  }
  std::size_t apart = 0;
  for (std::size_t i = 0; i < own.size(); ++i) apart += own[i] != worker[i];
  Log::info("Art checked: '" + size.path + "' " + std::to_string(apart) + " of " + std::to_string(own.size()) +
            " bytes apart");
}

void SdlImageDecoder::dropAside(int ticket) {
  aside_.erase(ticket);
  engine_art_drop(ticket);
}

#endif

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
