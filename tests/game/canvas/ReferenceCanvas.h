// The canvas operations written as their literal loops: every offset of the brush square tested
// one by one, the alpha percentage by a scan of every alpha byte, the stroke walk stamping as it
// goes. Slow on purpose; tests compare the real kernels with it byte for byte, and the
// benchmarks measure against it. The only additions are the bounds checks that keep every
// access inside the buffers, the same ones the real canvas makes.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "engine/core/Math.h"

namespace reference {

struct Canvas {
  int texWidth = 0, texHeight = 0;
  std::vector<std::uint8_t> pixels;
  std::vector<std::uint8_t> clearPixels;  ///< empty: no clearing image (clearColor restores)
  std::vector<std::uint8_t> lockMaskPixels;  ///< empty unless the lock area is in use
  engine::Color32 clearColor{255, 255, 255, 255};
  engine::Color32 paintColor{0, 0, 0, 0};
  int brushSize = 24, brushSizeX1 = 48, brushSizeXbrushSize = 576, brushSizeX4 = 2304;
  int brushSizeDiv4 = 6;
  float brushAlphaStrength = 0.01f;
  float brushAlphaLerpVal = 0.1f;
  std::vector<std::uint8_t> customBrushBytes;
  int customBrushWidth = 0, customBrushHeight = 0, customBrushWidthHalf = 0;
  int checkAlphaValue = 30;
  std::function<void(float)> onAlpha;  ///< the one subscriber, if any

  Canvas() = default;
  Canvas(int w, int h) : texWidth(w), texHeight(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}

  void setBrushSize(int r) {
    brushSize = r;
    brushSizeX1 = 2 * r;
    brushSizeXbrushSize = r * r;
    brushSizeX4 = 4 * r * r;
    brushSizeDiv4 = r / 4;
  }
  bool inside(long long x, long long y) const { return x >= 0 && x < texWidth && y >= 0 && y < texHeight; }
  std::uint8_t clearAlpha(size_t alphaIndex) const { return clearPixels.empty() ? clearColor.a : clearPixels[alphaIndex]; }
};

/// The alpha percentage by the full scan: +1 per alpha byte 0, -1 per other one.
inline float ScanAlphaPercentage(const std::vector<std::uint8_t>& pixels) {
  int sum = 0;
  for (size_t i = 3; i < pixels.size(); i += 4) sum += pixels[i] == 0 ? 1 : -1;
  return static_cast<float>(sum) / static_cast<float>(pixels.size()) * 100.0f * 4.0f;
}

inline void CheckAlphaPrecentage(Canvas& c) {
  if (--c.checkAlphaValue != 0) return;
  c.checkAlphaValue = 30;
  float value = ScanAlphaPercentage(c.pixels);
  if (c.onAlpha) c.onAlpha(value);
}

/// The circle footprint, offset by offset over the square.
template <class Write>
void ForEachFootprintPixel(const Canvas& c, int x, int y, Write&& write) {
  for (int k = 0; k < c.brushSizeX4; ++k) {
    int dy = k / c.brushSizeX1 - c.brushSize;
    int dx = (k - (k / c.brushSizeX1) * c.brushSizeX1) - c.brushSize;
    if (dx * dx + dy * dy > c.brushSizeXbrushSize) continue;
    long long px = static_cast<long long>(x) + dx, py = static_cast<long long>(y) + dy;
    if (!c.inside(px, py)) continue;
    write(static_cast<size_t>(px + py * c.texWidth) * 4);
  }
}

/// The stamp without the countdown.
inline void CircleStampOnly(Canvas& c, int x, int y) {
  const std::uint8_t a = c.paintColor.a;
  ForEachFootprintPixel(c, x, y, [&](size_t i) { c.pixels[i + 3] = a == 255 ? c.clearAlpha(i + 3) : a; });
}

inline void DrawCircle(Canvas& c, int x, int y) {
  CircleStampOnly(c, x, y);
  CheckAlphaPrecentage(c);
}

inline void EraseWithImage(Canvas& c, int x, int y) {
  ForEachFootprintPixel(c, x, y, [&](size_t i) {
    for (int b = 0; b < 4; ++b) {
      const engine::Color32 cc = c.clearColor;
      const std::uint8_t fallback[4] = {cc.r, cc.g, cc.b, cc.a};
      c.pixels[i + b] = c.clearPixels.empty() ? fallback[b] : c.clearPixels[i + b];
    }
  });
}

inline void DrawCustomBrush(Canvas& c, int px, int py) {
  int startX = px - c.customBrushWidthHalf;
  int startY = py - c.customBrushWidthHalf;
  if (startX < 0)
    startX = 0;
  else if (startX + c.customBrushWidth >= c.texWidth)
    startX = c.texWidth - c.customBrushWidth;
  if (startY < 1)
    startY = 1;
  else if (startY + c.customBrushHeight >= c.texHeight)
    startY = c.texHeight - c.customBrushHeight;
  for (int j = 0; j < c.customBrushHeight; ++j) {
    for (int i = 0; i < c.customBrushWidth; ++i) {
      std::uint8_t b = c.customBrushBytes[static_cast<size_t>(j * c.customBrushWidth + i) * 4 + 3];
      if (b == 0) continue;
      if (!c.inside(startX + i, startY + j)) continue;
      size_t idx = static_cast<size_t>((startX + i) + (startY + j) * c.texWidth) * 4;
      if (!c.lockMaskPixels.empty() && c.lockMaskPixels[idx] != 1) continue;
      c.brushAlphaLerpVal = c.brushAlphaStrength * b * 0.01f;
      int target = c.paintColor.a == 255 ? c.clearAlpha(idx + 3) : c.paintColor.a;
      int cur = c.pixels[idx + 3];
      float v = static_cast<float>(cur) + c.brushAlphaLerpVal * static_cast<float>(target - cur);
      c.pixels[idx + 3] = !(v >= 0.0f) ? 0 : v >= 255.0f ? 255 : static_cast<std::uint8_t>(static_cast<int>(v));
    }
  }
  CheckAlphaPrecentage(c);
}

inline void DrawPoint(Canvas& c, int x, int y) {
  if (!c.inside(x, y)) return;
  size_t i = static_cast<size_t>(x + y * c.texWidth) * 4;
  c.pixels[i] = c.paintColor.r, c.pixels[i + 1] = c.paintColor.g;
  c.pixels[i + 2] = c.paintColor.b, c.pixels[i + 3] = c.paintColor.a;
}

/// The stroke walk, stamping as it goes.
template <class Stamp>
void Walk(const Canvas& c, int x0, int y0, int x1, int y1, Stamp&& stamp) {
  int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
  int sx = x1 > x0 ? 1 : -1, sy = y1 > y0 ? 1 : -1;
  int err = dx - dy, counter = 0, x = x0, y = y0;
  for (;;) {
    if (++counter > c.brushSizeDiv4) {
      stamp(x, y);
      counter = 0;
    }
    if (x == x1 && y == y1) break;
    int e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      x += sx;
    } else {
      err += dx;
      y += sy;
    }
  }
}

inline void DrawLine(Canvas& c, int x0, int y0, int x1, int y1) {
  Walk(c, x0, y0, x1, y1, [&](int x, int y) { DrawCircle(c, x, y); });
}

}  // namespace reference
