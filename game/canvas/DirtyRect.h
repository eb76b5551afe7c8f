// The rectangle of canvas pixels changed since the last upload: grows with every write and is
// emptied by the upload, so only that part of the texture is sent again.
#pragma once

#include <algorithm>

#include "engine/core/Math.h"

struct DirtyRect {
  /// Columns x0..x1-1 and rows y0..y1-1 (row 0 is the bottom row); empty when x0 >= x1.
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

  bool empty() const { return x0 >= x1 || y0 >= y1; }
  /// Adds the half-open block [ax0, ax1) x [ay0, ay1); callers pass it already clipped.
  void add(int ax0, int ay0, int ax1, int ay1) {
    if (ax0 >= ax1 || ay0 >= ay1) return;
    if (empty()) {
      x0 = ax0, y0 = ay0, x1 = ax1, y1 = ay1;
      return;
    }
    x0 = std::min(x0, ax0), y0 = std::min(y0, ay0);
    x1 = std::max(x1, ax1), y1 = std::max(y1, ay1);
  }
  void addAll(int width, int height) { add(0, 0, width, height); }
  void clear() { x0 = y0 = x1 = y1 = 0; }
  /// As a rectangle with its lower-left corner (x, y) and size.
  engine::RectI rect() const { return empty() ? engine::RectI{} : engine::RectI{x0, y0, x1 - x0, y1 - y0}; }
};
