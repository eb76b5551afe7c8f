// The walk that fills the gap between two paint positions: a four-connected staircase (exactly
// one coordinate changes per step, dx + dy + 1 positions), with a stamp on every
// (spacing + 1)-th position counted from the start as the first.
#pragma once

#include <cstdlib>

/// Calls stamp(x, y) at the stamped positions from (x0, y0) to (x1, y1).
template <class Stamp>
void walkStroke(int x0, int y0, int x1, int y1, int spacing, Stamp&& stamp) {
  // 64-bit error terms: the walk may span the whole int range without overflow.
  const long long dx = std::llabs(static_cast<long long>(x1) - x0);
  const long long dy = std::llabs(static_cast<long long>(y1) - y0);
  const int sx = x1 > x0 ? 1 : -1;
  const int sy = y1 > y0 ? 1 : -1;
  long long err = dx - dy;
  long long c = 0;
  int x = x0, y = y0;
  for (;;) {
    if (++c > spacing) {
      stamp(x, y);
      c = 0;
    }
    if (x == x1 && y == y1) return;
    const long long e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      x += sx;
    } else {
      err += dx;
      y += sy;
    }
  }
}
