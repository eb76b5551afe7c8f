#include "game/canvas/CircleFootprint.h"

#include <climits>
#include <cmath>

namespace {
/// Largest m >= 0 with m * m <= v.
long long isqrt(long long v) {
  long long m = static_cast<long long>(std::sqrt(static_cast<double>(v)));
  while (m > 0 && m * m > v) --m;
  while ((m + 1) * (m + 1) <= v) ++m;
  return m;
}

CircleFootprint::Span positiveSpan(long long r, long long dy) {
  long long m = isqrt(r * r - dy * dy);
  return {static_cast<int>(-m), static_cast<int>(std::min(m, r - 1))};
}
}  // namespace

void CircleFootprint::reset(int radius) {
  radius_ = radius;
  firstRow_ = 0;
  lastRow_ = -1;
  table_.clear();
  if (radius > 0) {
    firstRow_ = -radius;
    lastRow_ = radius - 1;
    if (radius <= kTableLimit) {
      table_.reserve(static_cast<size_t>(2 * radius));
      for (int dy = firstRow_; dy <= lastRow_; ++dy) table_.push_back(positiveSpan(radius, dy));
    }
  } else if (radius < 0) {
    // The row-by-row offset formula with a negative radius leaves exactly one offset inside the
    // circle, (-radius, 0); kept so that the brush behaves the same whatever its sign.
    long long n = -static_cast<long long>(radius);
    int ni = n > INT_MAX ? INT_MAX : static_cast<int>(n);
    firstRow_ = lastRow_ = 0;
    table_.push_back({ni, ni});
  }
}

CircleFootprint::Span CircleFootprint::computeSpan(int dy) const { return positiveSpan(radius_, dy); }

long long CircleFootprint::area() const {
  long long a = 0;
  for (long long dy = firstRow_; dy <= lastRow_; ++dy) {
    Span s = span(static_cast<int>(dy));
    a += s.hi - s.lo + 1;
  }
  return a;
}
