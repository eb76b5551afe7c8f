/*
 * Turns a text's string into a texture and keeps the last one until an input of the picture
 * changes. For keyed texts, showLanguage() first replaces the string with the language's words.
 * rendered() sends a single line straight to the platform's rasterizer; wrapped or multi-line text
 * goes through layout(), which breaks and measures it, and then stackLines(), which draws the
 * lines and joins them. When the font cannot draw, boxes() supplies the picture and the font is
 * marked as failed, so later renders skip the rasterizer.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Language.h"
#include "engine/ui/TextWrap.h"

namespace engine {

ENGINE_COMPONENT(Text, Behaviour)

namespace {

// One outlined box per character (UTF-8 code point), white on transparent like a rasterised
// line: what a text shows when its font cannot draw it.
AssetRef<Texture> boxes(const std::string& text, int pixelSize) {
  int chars = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx; counting the other bytes counts code points.
  for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
  const int cell = std::max(2, pixelSize * 3 / 5), h = std::max(2, pixelSize);
  // Caps the texture width near 4096 pixels: at size 20 a cell is 12 wide, so at most 341 boxes
  // (4092 pixels) are drawn. At least one cell remains, even for a huge size.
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

void Text::onCreate() {
  if (key.empty()) return;
  if (const Language* language = world().findService<Language>()) showLanguage(*language);
}

void Text::showLanguage(const Language& language) {
  if (key.empty()) return;
  // The scene's words are saved only once. On a later language change text already holds
  // translated words, and saving those would make them the fallback for a missing key.
  if (!sceneTextKept_) {
    sceneText_ = text;
    sceneTextKept_ = true;
  }
  text = language.text(key, sceneText_);
}

bool Text::layout(int pixelSize, int boxWidth, Lines& out) {
  out = {};
  Platform* platform = attached() && object().world() ? world().platform() : nullptr;
  TextRasterizer* r = platform ? platform->textRasterizer() : nullptr;
  if (!r || !font || font->placeholder || font->failed || pixelSize <= 0) return false;
  bool ok = true;
  std::string err;
  // wrapText() gets only a number back, so a failed measurement is remembered in ok and makes the
  // whole layout fail at the end.
  auto width = [&](const std::string& line) {
    int w = 0, h = 0;
    if (line.empty()) return 0;
    if (!r->measure(*font, pixelSize, line, w, h, err)) ok = false;
    return w;
  };
  out.lines = wrapText(text, wrap ? boxWidth : std::numeric_limits<int>::max(), width);
  out.skip = r->lineSkip(*font, pixelSize);
  for (const std::string& line : out.lines) out.width = std::max(out.width, width(line));
  int lineHeight = 0, w = 0;
  ok = ok && r->measure(*font, pixelSize, "Ag", w, lineHeight, err);
  // The last line adds its own height instead of a full skip: 3 lines with skip 24 and line height
  // 22 give 2 x 24 + 22 = 70.
  out.height = static_cast<int>(out.lines.size() - 1) * out.skip + lineHeight;
  return ok;
}

namespace {

// Stacks rasterised lines (bottom row first) into one picture, each line placed by the alignment.
// The picture is as wide as the widest line drawn (a drawn line can be a pixel wider than measured).
bool stackLines(TextRasterizer& r, const Font& font, int pixelSize, const Text::Lines& lay, Text::Align align,
                int& w, int& h, std::vector<std::uint8_t>& out, std::string& err) {
  struct Drawn {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
  };
  // All lines are drawn before any is placed, because right and centre alignment need the final
  // width, which a drawn line can still increase.
  std::vector<Drawn> drawn(lay.lines.size());
  w = std::max(1, lay.width);
  h = std::max(1, lay.height);
  for (size_t i = 0; i < lay.lines.size(); ++i) {
    // An empty line keeps its zero-sized entry: nothing is copied for it, but its index still
    // moves the following lines down by one skip.
    if (lay.lines[i].empty()) continue;
    Drawn& d = drawn[i];
    if (!r.render(font, pixelSize, lay.lines[i], d.w, d.h, d.px, err)) return false;
    w = std::max(w, d.w);
    h = std::max(h, static_cast<int>(i) * lay.skip + d.h);
  }
  out.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
  for (size_t i = 0; i < drawn.size(); ++i) {
    const Drawn& d = drawn[i];
    const int x0 = align == Text::Left ? 0 : align == Text::Right ? w - d.w : (w - d.w) / 2;
    const int top = static_cast<int>(i) * lay.skip;  // from the top of the picture
    for (int y = 0; y < d.h; ++y) {
      const int row = h - 1 - (top + (d.h - 1 - y));  // a line's row y counts from its bottom
      if (row < 0 || row >= h) continue;
      const size_t from = static_cast<size_t>(y) * static_cast<size_t>(d.w) * 4;
      const size_t to = (static_cast<size_t>(row) * static_cast<size_t>(w) + static_cast<size_t>(x0)) * 4;
      std::copy(d.px.begin() + static_cast<long>(from), d.px.begin() + static_cast<long>(from + static_cast<size_t>(d.w) * 4),
                out.begin() + static_cast<long>(to));
    }
  }
  return true;
}

}  // namespace

Texture* Text::rendered(int pixelSize, int boxWidth) {
  if (text.empty() || !font || pixelSize <= 0) return nullptr;
  // Without wrapping the box width does not affect the picture, so a fixed 0 keeps a resized box
  // from forcing a new render.
  if (!wrap) boxWidth = 0;
  // Lines are placed by the alignment inside the picture: it is part of what the picture is.
  if (cacheText_ == text && cacheFont_ == font.get() && cacheSize_ == pixelSize && cacheWidth_ == boxWidth &&
      cacheAlign_ == alignment)
    return cacheFailed_ ? nullptr : cache_.get();
  cacheText_ = text;
  cacheFont_ = font.get();
  cacheSize_ = pixelSize;
  cacheWidth_ = boxWidth;
  cacheAlign_ = alignment;
  // Stays true if no rasterizer is found below, so the same inputs then return nullptr without
  // another try until one of them changes.
  cacheFailed_ = true;
  // The texture belongs to this cache; a pointer returned earlier must not be used after a call
  // with changed inputs.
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
  bool drawn = false;
  if (wrap || text.find('\n') != std::string::npos) {
    Lines lay;
    drawn = layout(pixelSize, boxWidth, lay) && stackLines(*r, *font, pixelSize, lay, alignment, w, h, px, err);
    if (!drawn && err.empty()) err = "the font cannot measure the text";
  } else {
    drawn = r->render(*font, pixelSize, text, w, h, px, err);
  }
  // The size check also guards upload(), which gets only a pointer: the buffer must hold exactly w
  // x h RGBA pixels.
  if (!drawn || w <= 0 || h <= 0 || px.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
    // Once per font: every text in a damaged font would otherwise report it at each change.
    if (!font->failed)
      Log::error("Cannot draw text with font '" + font->path + "': " + err + "; drawing boxes instead",
                 attached() ? &object() : nullptr);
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
