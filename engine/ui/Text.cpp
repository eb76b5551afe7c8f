/*
 * Turns a label's string into a texture and keeps the latest one, keyed by text, font and pixel
 * size. A new key goes to the platform's rasterizer, while a placeholder or failed font gets boxes
 * instead.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"

namespace engine {

ENGINE_COMPONENT(Text, Behaviour)

namespace {

// One outlined box per character (UTF-8 code point), white on transparent like a rasterised
// line: what a text shows when its font cannot draw it.
AssetRef<Texture> boxes(const std::string& text, int pixelSize) {
  int chars = 0;
  // UTF-8 continuation bytes (10xxxxxx) are skipped, so a two-byte letter counts once.
  for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
  const int cell = std::max(2, pixelSize * 3 / 5), h = std::max(2, pixelSize);
  // Caps the width in whole cells: at pixelSize 20 a cell is 12 wide, so at most 341 boxes, 4092
  // pixels.
  const int w = std::max(1, std::min(chars, 4096 / cell)) * cell;
  const int line = std::max(1, pixelSize / 12);
  auto tex = Texture::create(w, h, FilterMode::Bilinear);
  std::uint8_t* px = tex->pixels();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int cx = x % cell;
      const bool inBox = cx >= 1 && cx < cell - 1 && y >= 1 && y < h - 1;
      const bool edge = inBox && (cx < 1 + line || cx >= cell - 1 - line || y < 1 + line || y >= h - 1 - line);
      if (!edge) continue;
      std::uint8_t* p = px + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
      p[0] = p[1] = p[2] = p[3] = 255;
    }
  tex->applyRect({0, 0, w, h});
  return tex;
}

}  // namespace

Texture* Text::rendered(int pixelSize) {
  if (text.empty() || !font || pixelSize <= 0) return nullptr;
  if (cacheText_ == text && cacheFont_ == font.get() && cacheSize_ == pixelSize)
    return cacheFailed_ ? nullptr : cache_.get();
  cacheText_ = text;
  cacheFont_ = font.get();
  cacheSize_ = pixelSize;
  // Assumes failure until a texture exists, so the return without a rasterizer is remembered and
  // not retried until the key changes.
  cacheFailed_ = true;
  cache_.reset();
  if (font->placeholder || font->failed) {
    cache_ = boxes(text, pixelSize);
    cacheFailed_ = false;
    return cache_.get();
  }
  Platform* platform = attached() && object().world() ? world().platform() : nullptr;
  TextRasterizer* r = platform ? platform->textRasterizer() : nullptr;
  if (!r) return nullptr;
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;
  std::string err;
  // The buffer must hold exactly w * h * 4 bytes (400 for 10 x 10), because upload receives only a
  // pointer.
  if (!r->render(*font, pixelSize, text, w, h, px, err) || w <= 0 || h <= 0 ||
      px.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
    // Once per font: every text in a damaged font would otherwise report it at each change.
    if (!font->failed)
      Log::error("Cannot draw text with font '" + font->path + "': " + err + "; drawing boxes instead",
                 attached() ? &object() : nullptr);
    // The flag sits on the font, so other labels using it go straight to boxes at their next new
    // key.
    font->failed = true;
    cache_ = boxes(text, pixelSize);
    cacheFailed_ = false;
    return cache_.get();
  }
  cache_ = Texture::create(w, h, FilterMode::Bilinear);
  cache_->upload(px.data());
  cacheFailed_ = false;
  return cache_.get();
}

}  // namespace engine
