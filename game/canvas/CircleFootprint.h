// The pixels of a round brush of radius r, as one span of offsets per row: the offsets (dx, dy)
// with dx and dy in -r..r-1 and dx² + dy² <= r². Stamping walks these spans instead of testing
// every offset of the square.
#pragma once

#include <vector>

class CircleFootprint {
 public:
  /// Offsets dx from lo to hi, both included; empty when lo > hi.
  struct Span {
    int lo = 0, hi = -1;
  };

  CircleFootprint() = default;
  explicit CircleFootprint(int radius) { reset(radius); }
  /// The footprint of another radius, in the storage already there (a brush that changes size
  /// back and forth allocates only for the largest).
  void reset(int radius);

  int radius() const { return radius_; }
  /// Rows dy from firstRow() to lastRow() (both included) may hold offsets.
  int firstRow() const { return firstRow_; }
  int lastRow() const { return lastRow_; }
  /// The span of row dy (empty outside firstRow()..lastRow()).
  Span span(int dy) const {
    if (dy < firstRow_ || dy > lastRow_) return {};
    if (!table_.empty()) return table_[static_cast<unsigned>(dy - firstRow_)];
    return computeSpan(dy);
  }
  /// Pixels in the footprint.
  long long area() const;

 private:
  Span computeSpan(int dy) const;
  static constexpr int kTableLimit = 4096;  // larger brushes compute their spans on demand
  int radius_ = 0;
  int firstRow_ = 0, lastRow_ = -1;
  std::vector<Span> table_;  // indexed by dy - firstRow_
};
