#include "engine/render/SoftwareRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/render/SoftwareSpans.h"

namespace engine {

namespace {

using i64 = std::int64_t;

// Vertices are snapped to whole pixels and kept within this many pixels of the origin, so that
// edge functions (products of two coordinate differences, in half pixels) times a texel
// coordinate stay far inside 64 bits. A vertex a million pixels away is already off any picture.
constexpr float kCoordinateLimit = 524288.0f;  // 2^19
// Texel coordinates are kept below this (textures are far smaller), for the same reason.
constexpr int kTexelLimit = 65535;

struct Point {
  i64 x, y;
};

/// floor(n / d) for d > 0.
i64 floorDiv(i64 n, i64 d) {
  i64 q = n / d;
  if ((n % d != 0) && (n < 0)) --q;
  return q;
}
/// ceil(n / d) for d > 0.
i64 ceilDiv(i64 n, i64 d) { return -floorDiv(-n, d); }

/// Cross product (b - a) x (c - a).
i64 cross(const Point& a, const Point& b, i64 cx, i64 cy) { return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x); }

/// Whether edge a -> b is a top or left edge (pixel centres on it belong to the triangle).
bool topLeft(const Point& a, const Point& b, bool clockwise) {
  if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
  return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

/// A pixel position in half pixels, truncated toward zero to a whole pixel first.
bool snap(float v, i64& out) {
  if (!std::isfinite(v)) return false;
  v = std::clamp(v, -kCoordinateLimit, kCoordinateLimit);
  out = static_cast<i64>(static_cast<int>(v)) * 2;
  return true;
}

/// A texel coordinate: coordinate (0..1) times size, truncated.
bool texel(float t, int size, i64& out) {
  if (std::isnan(t)) return false;
  t = std::clamp(t, 0.0f, 1.0f);
  out = std::min<i64>(static_cast<i64>(t * static_cast<float>(size)), kTexelLimit);
  return true;
}

/// floor(N(x) / area) along a row, for N(x) = start + x * step >= 0, one pixel at a time.
struct Stepper {
  i64 q = 0, r = 0, dq = 0, dr = 0, area = 1;
  void begin(i64 start, i64 step, i64 a) {
    area = a;
    q = floorDiv(start, a);
    r = start - q * a;
    dq = floorDiv(step, a);
    dr = step - dq * a;
  }
  void next() {
    q += dq;
    r += dr;
    if (r >= area) {
      r -= area;
      ++q;
    }
  }
};

template <int R, int B>
inline void writeOpaque(std::uint8_t* out, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  out[R] = static_cast<std::uint8_t>(r), out[1] = static_cast<std::uint8_t>(g);
  out[B] = static_cast<std::uint8_t>(b), out[3] = 255;
}

}  // namespace

namespace {

void texturedTriangle(const RasterImage& target, const RasterImage& texture, const DeviceVertex& va,
                      const DeviceVertex& vb, const DeviceVertex& vc) {
  if (!target.pixels || !texture.pixels || target.w <= 0 || target.h <= 0 || texture.w <= 0 || texture.h <= 0) return;
  const DeviceVertex* v[3] = {&va, &vb, &vc};
  Point d[3], s[3];
  for (int i = 0; i < 3; ++i) {
    if (!snap(v[i]->x, d[i].x) || !snap(v[i]->y, d[i].y)) return;
    if (!texel(v[i]->u, texture.w, s[i].x) || !texel(v[i]->v, texture.h, s[i].y)) return;
  }
  i64 area = cross(d[0], d[1], d[2].x, d[2].y);
  if (area == 0) return;

  const Color32 c0 = va.color, c1 = vb.color, c2 = vc.color;
  const bool uniform = c0 == c1 && c1 == c2;

  // The pixels the triangle's bounding box covers, clipped to the picture.
  const i64 minX = std::min({d[0].x, d[1].x, d[2].x}), maxX = std::max({d[0].x, d[1].x, d[2].x});
  const i64 minY = std::min({d[0].y, d[1].y, d[2].y}), maxY = std::max({d[0].y, d[1].y, d[2].y});
  i64 x0 = minX >> 1, y0 = minY >> 1;
  i64 x1 = x0 + ((maxX - minX) >> 1), y1 = y0 + ((maxY - minY) >> 1);  // exclusive
  x0 = std::max<i64>(x0, 0);
  y0 = std::max<i64>(y0, 0);
  x1 = std::min<i64>(x1, target.w);
  y1 = std::min<i64>(y1, target.h);
  if (x1 <= x0 || y1 <= y0) return;

  // Interpolation reaches the largest texel coordinate itself: pull it in by one.
  {
    const i64 sMaxX = std::max({s[0].x, s[1].x, s[2].x}), sMinX = std::min({s[0].x, s[1].x, s[2].x});
    const i64 sMaxY = std::max({s[0].y, s[1].y, s[2].y}), sMinY = std::min({s[0].y, s[1].y, s[2].y});
    for (Point& p : s) {
      if (sMaxX > sMinX && p.x == sMaxX) --p.x;
      if (sMaxY > sMinY && p.y == sMaxY) --p.y;
    }
  }

  const bool clockwise = area > 0;
  area = std::abs(area);
  const i64 sign = clockwise ? 1 : -1;
  // Edge functions at the first pixel centre and their steps per pixel, in half pixels.
  const i64 px = x0 * 2 + 1, py = y0 * 2 + 1;
  i64 row[3] = {sign * cross(d[1], d[2], px, py), sign * cross(d[2], d[0], px, py), sign * cross(d[0], d[1], px, py)};
  const i64 dx[3] = {sign * (d[1].y - d[2].y) * 2, sign * (d[2].y - d[0].y) * 2, sign * (d[0].y - d[1].y) * 2};
  const i64 dy[3] = {sign * (d[2].x - d[1].x) * 2, sign * (d[0].x - d[2].x) * 2, sign * (d[1].x - d[0].x) * 2};
  const i64 bias[3] = {topLeft(d[1], d[2], clockwise) ? 0 : -1, topLeft(d[2], d[0], clockwise) ? 0 : -1,
                       topLeft(d[0], d[1], clockwise) ? 0 : -1};

  // Texel coordinate x area = w0 (s0 - s2) + w1 (s1 - s2) + s2 area.
  const i64 su0 = s[0].x - s[2].x, su1 = s[1].x - s[2].x, sv0 = s[0].y - s[2].y, sv1 = s[1].y - s[2].y;
  const i64 su2a = s[2].x * area, sv2a = s[2].y * area;

  const bool modColor = c0.r != 255 || c1.r != 255 || c2.r != 255 || c0.g != 255 || c1.g != 255 || c2.g != 255 ||
                        c0.b != 255 || c1.b != 255 || c2.b != 255;
  const bool modAlpha = c0.a != 255 || c1.a != 255 || c2.a != 255;

  const int maxU = texture.w - 1, maxV = texture.h - 1;
  const i64 width = x1 - x0;
  const i64 uAcross = dx[0] * su0 + dx[1] * su1, uDown = dy[0] * su0 + dy[1] * su1;
  const i64 vAcross = dx[0] * sv0 + dx[1] * sv1, vDown = dy[0] * sv0 + dy[1] * sv1;
  // A triangle whose texture is not turned on the picture (a sprite's half) has its texel column
  // set by the pixel column alone and its texel row by the pixel row: the columns are worked
  // out once for the whole triangle.
  const bool upright = uDown == 0 && vAcross == 0;
  thread_local std::vector<std::int32_t> columns;  // byte offset of each pixel column's texel
  bool forward = false;  // each column's texel the one before or the next (0 or 1 texel a pixel)
  if (upright) {
    columns.resize(static_cast<size_t>(width));
    Stepper u;
    u.begin(row[0] * su0 + row[1] * su1 + su2a, uAcross, area);
    forward = u.dq == 0 || (u.dq == 1 && u.dr == 0);
    std::int32_t* at = columns.data();
    for (i64 x = 0; x < width; ++x, u.next()) at[x] = static_cast<std::int32_t>(std::clamp<i64>(u.q, 0, maxU) * 4);
  }
  // A texture scaled up in height (twice or more) repeats each texel row over pixel rows: the
  // row's texels, one a pixel column, are picked out once (and tinted and premultiplied once,
  // for a colour of the whole triangle) and read in a run by each of them.
  const bool rowsRepeat = upright && 2 * std::abs(vDown) <= area;
  const bool tintPicked = uniform && (modColor || modAlpha);
  thread_local std::vector<std::uint8_t> picked;  // texels of pixel columns pickedFrom..pickedTo
  const std::uint8_t* pickedRow = nullptr;
  i64 pickedFrom = 0, pickedTo = -1;
  if (rowsRepeat) picked.resize(static_cast<size_t>(width) * 4);
  const SpanColor white;
  SpanColor spanColor, pickedColor;
  spanColor.uniform = {modColor ? c0.r : std::uint8_t{255}, modColor ? c0.g : std::uint8_t{255},
                       modColor ? c0.b : std::uint8_t{255}, modAlpha ? c0.a : std::uint8_t{255}};
  pickedColor.premultiplied = tintPicked;
  auto pick = [&](const std::uint8_t* texelRow, i64 from, i64 to) {
    const std::int32_t* at = columns.data();
    std::uint8_t* into = picked.data();
    for (i64 x = from; x <= to; ++x) std::memcpy(into + x * 4, texelRow + at[x], 4);
    if (tintPicked) premultiplySpan(picked.data() + from * 4, static_cast<int>(to + 1 - from), spanColor.uniform);
  };
  constexpr i64 kChunk = 256;
  std::uint8_t texels[kChunk * 4], colors[kChunk * 4];
  for (i64 y = y0; y < y1; ++y) {
    // The run of pixel centres inside all three edges.
    i64 lo = 0, hi = width - 1;
    for (int e = 0; e < 3 && lo <= hi; ++e) {
      const i64 r = row[e] + bias[e];
      if (dx[e] == 0) {
        if (r < 0) hi = -1;
      } else if (dx[e] > 0) {
        lo = std::max(lo, ceilDiv(-r, dx[e]));
      } else {
        hi = std::min(hi, floorDiv(r, -dx[e]));
      }
    }
    if (lo <= hi) {
      const i64 w0 = row[0] + lo * dx[0], w1 = row[1] + lo * dx[1], w2 = row[2] + lo * dx[2];
      Stepper u, vv, cr, cg, cb, ca;
      const std::uint8_t* texelRow = nullptr;
      if (upright) {
        texelRow = texture.pixels + std::clamp<i64>(floorDiv(w0 * sv0 + w1 * sv1 + sv2a, area), 0, maxV) * texture.pitch;
        if (rowsRepeat) {
          if (texelRow != pickedRow) {
            pickedRow = texelRow, pickedFrom = lo, pickedTo = hi;
            pick(texelRow, lo, hi);
          }
          if (lo < pickedFrom) pick(texelRow, lo, pickedFrom - 1), pickedFrom = lo;
          if (hi > pickedTo) pick(texelRow, pickedTo + 1, hi), pickedTo = hi;
        }
      } else {
        u.begin(w0 * su0 + w1 * su1 + su2a, uAcross, area);
        vv.begin(w0 * sv0 + w1 * sv1 + sv2a, vAcross, area);
      }
      if (!uniform) {
        cr.begin(w0 * c0.r + w1 * c1.r + w2 * c2.r, dx[0] * c0.r + dx[1] * c1.r + dx[2] * c2.r, area);
        cg.begin(w0 * c0.g + w1 * c1.g + w2 * c2.g, dx[0] * c0.g + dx[1] * c1.g + dx[2] * c2.g, area);
        cb.begin(w0 * c0.b + w1 * c1.b + w2 * c2.b, dx[0] * c0.b + dx[1] * c1.b + dx[2] * c2.b, area);
        ca.begin(w0 * c0.a + w1 * c1.a + w2 * c2.a, dx[0] * c0.a + dx[1] * c1.a + dx[2] * c2.a, area);
      }
      std::uint8_t* out = target.pixels + y * target.pitch + (x0 + lo) * 4;
      for (i64 from = lo; from <= hi; from += kChunk) {
        const int n = static_cast<int>(std::min(kChunk, hi + 1 - from));
        SpanTexels run{texels, nullptr};
        bool ready = false;  // run holds picked texels, tinted and premultiplied already
        if (upright) {
          const std::int32_t* at = columns.data() + from;
          if (forward && at[n - 1] - at[0] == (n - 1) * 4) {
            run = {texelRow + at[0], nullptr};  // one texel a pixel, side by side: read in place
          } else if (rowsRepeat) {
            run = {picked.data() + from * 4, nullptr};
            ready = tintPicked;
          } else {
            run = {texelRow, at};
          }
        } else {
          for (int i = 0; i < n; ++i) {
            const i64 tu = std::clamp<i64>(u.q, 0, maxU), tv = std::clamp<i64>(vv.q, 0, maxV);
            u.next();
            vv.next();
            std::memcpy(texels + i * 4, texture.pixels + tv * texture.pitch + tu * 4, 4);
          }
        }
        if (!uniform) {
          // This pixel's interpolated vertex colour (exactly 255 where every corner has 255).
          for (int i = 0; i < n; ++i) {
            std::uint8_t* c = colors + i * 4;
            c[0] = static_cast<std::uint8_t>(cr.q), c[1] = static_cast<std::uint8_t>(cg.q);
            c[2] = static_cast<std::uint8_t>(cb.q), c[3] = static_cast<std::uint8_t>(ca.q);
            cr.next(), cg.next(), cb.next(), ca.next();
          }
          SpanColor perPixel;
          perPixel.perPixel = colors;
          blendSpan(out, run, n, perPixel, target.bgra);
        } else if (ready) {
          blendSpan(out, run, n, pickedColor, target.bgra);
        } else {
          blendSpan(out, run, n, (modColor || modAlpha) ? spanColor : white, target.bgra);
        }
        out += n * 4;
      }
    }
    for (int e = 0; e < 3; ++e) row[e] += dy[e];
  }
}

}  // namespace

void rasterTexturedTriangle(const RasterImage& target, const RasterImage& texture, const DeviceVertex& a,
                            const DeviceVertex& b, const DeviceVertex& c) {
  texturedTriangle(target, texture, a, b, c);
}

namespace {

/// Where destination pixel i of a scaled run of `dst` pixels samples a run of `src` texels:
/// texel index and, for bilinear, the weight (0..128) of the next texel.
struct Sample {
  int index, next, frac;
};

void nearestSamples(int src, int dst, int from, int to, bool flip, std::vector<Sample>& out) {
  const i64 step = (static_cast<i64>(src) << 16) / dst;
  out.clear();
  for (int i = from; i < to; ++i) {
    const int k = flip ? dst - 1 - i : i;
    const int at = static_cast<int>(std::min<i64>((step / 2 + k * step) >> 16, src - 1));
    out.push_back({at, at, 0});
  }
}

/// Pixel centres mapped to texel space in 16.16: the step from one to the next, and the first
/// one, rounded half up.
struct LinearSteps {
  i64 step, first;
};
LinearSteps linearSteps(int src, int dst) {
  const i64 step = (static_cast<i64>(src) << 16) / dst;
  return {step, ((step * 32768 + 0x8000) >> 16) - 32768};
}

void linearSamples(int src, int dst, int from, int to, bool flip, std::vector<Sample>& out) {
  const auto [step, first] = linearSteps(src, dst);
  out.clear();
  for (int i = from; i < to; ++i) {
    const int k = flip ? dst - 1 - i : i;
    const i64 fp = first + k * step;
    int index, frac;
    if (fp < 0) {
      index = 0, frac = 0;
    } else if ((fp >> 16) > src - 2) {
      index = src - 2, frac = 128;
    } else {
      index = static_cast<int>(fp >> 16), frac = static_cast<int>((fp >> 9) & 127);
    }
    const int a = std::clamp(index, 0, src - 1), b = std::clamp(index + 1, 0, src - 1);
    out.push_back({a, b, frac});
  }
}

/// Rows: padded rows repeat one texel row with no weight on the next.
void linearRows(int src, int dst, int from, int to, bool flip, std::vector<Sample>& out) {
  const auto [step, first] = linearSteps(src, dst);
  out.clear();
  for (int i = from; i < to; ++i) {
    const int k = flip ? dst - 1 - i : i;
    const i64 fp = first + k * step;
    if (fp < 0) {
      out.push_back({0, 0, 0});
    } else if ((fp >> 16) > src - 2) {
      out.push_back({src - 1, src - 1, 0});
    } else {
      const int index = static_cast<int>(fp >> 16);
      out.push_back({index, std::min(index + 1, src - 1), static_cast<int>((fp >> 9) & 127)});
    }
  }
}

template <int R, int B>
inline void blendShift(std::uint8_t* out, std::uint32_t sr, std::uint32_t sg, std::uint32_t sb, std::uint32_t sa) {
  if (sa == 0) return;
  if (sa == 255) return writeOpaque<R, B>(out, sr, sg, sb);
  const std::uint32_t k = 255 - sa;
  out[R] = static_cast<std::uint8_t>(((sr * sa) >> 8) + ((out[R] * k) >> 8));
  out[1] = static_cast<std::uint8_t>(((sg * sa) >> 8) + ((out[1] * k) >> 8));
  out[B] = static_cast<std::uint8_t>(((sb * sa) >> 8) + ((out[B] * k) >> 8));
  out[3] = static_cast<std::uint8_t>(((sa * 255) >> 8) + ((out[3] * k) >> 8));
}

template <int R, int B>
inline void blendPacked(std::uint8_t* out, std::uint32_t sr, std::uint32_t sg, std::uint32_t sb, std::uint32_t sa) {
  if (sa == 0) return;
  if (sa == 255) return writeOpaque<R, B>(out, sr, sg, sb);
  // Red and blue in one word (bits 0-7 and 16-23), green alone; differences wrap, and the
  // masks keep what the lanes hold after the shift.
  const std::uint32_t d = static_cast<std::uint32_t>(out[R]) | (static_cast<std::uint32_t>(out[1]) << 8) |
                          (static_cast<std::uint32_t>(out[B]) << 16);
  const std::uint32_t s1 = sr | (sb << 16), d1 = d & 0xff00ffu;
  const std::uint32_t rb = (d1 + (((s1 - d1) * sa) >> 8)) & 0xff00ffu;
  const std::uint32_t s2 = sg << 8, d2 = d & 0xff00u;
  const std::uint32_t g = (d2 + (((s2 - d2) * sa) >> 8)) & 0xff00u;
  const std::uint32_t a = sa + ((out[3] * (sa ^ 0xffu)) >> 8);
  out[R] = static_cast<std::uint8_t>(rb), out[1] = static_cast<std::uint8_t>(g >> 8);
  out[B] = static_cast<std::uint8_t>(rb >> 16), out[3] = static_cast<std::uint8_t>(a);
}

template <int R, int B>
void copyRect(const RasterImage& target, const RasterImage& texture, const RasterCopy& c) {
  if (!target.pixels || !texture.pixels || c.srcW <= 0 || c.srcH <= 0 || c.dstW <= 0 || c.dstH <= 0) return;
  if (c.srcX < 0 || c.srcY < 0 || c.srcX > texture.w - c.srcW || c.srcY > texture.h - c.srcH) return;
  if (c.srcW > 65535 || c.srcH > 65535 || c.dstW > 65535 || c.dstH > 65535) return;
  const i64 x0 = std::max<i64>(c.dstX, 0), x1 = std::min<i64>(static_cast<i64>(c.dstX) + c.dstW, target.w);
  const i64 y0 = std::max<i64>(c.dstY, 0), y1 = std::min<i64>(static_cast<i64>(c.dstY) + c.dstH, target.h);
  if (x1 <= x0 || y1 <= y0) return;
  const int from = static_cast<int>(x0 - c.dstX), to = static_cast<int>(x1 - c.dstX);
  const int rowFrom = static_cast<int>(y0 - c.dstY), rowTo = static_cast<int>(y1 - c.dstY);
  thread_local std::vector<Sample> cols, rows;
  if (c.linear) {
    linearSamples(c.srcW, c.dstW, from, to, c.flipX, cols);
    linearRows(c.srcH, c.dstH, rowFrom, rowTo, c.flipY, rows);
  } else {
    nearestSamples(c.srcW, c.dstW, from, to, c.flipX, cols);
    nearestSamples(c.srcH, c.dstH, rowFrom, rowTo, c.flipY, rows);
  }
  const std::uint8_t* base = texture.pixels + static_cast<i64>(c.srcY) * texture.pitch + static_cast<i64>(c.srcX) * 4;
  const Color32 m = c.modulate;
  // The dividing blend is the triangles' own: whole rows go through the span loops, texels
  // picked by column (nearest) or sampled into a row first (bilinear).
  const bool spans = c.blend == CopyBlend::Divide;
  const int n = static_cast<int>(cols.size());
  thread_local std::vector<std::int32_t> offsets;
  thread_local std::vector<std::uint8_t> sampled;
  if (spans && !c.linear) {
    offsets.resize(cols.size());
    for (size_t i = 0; i < cols.size(); ++i) offsets[i] = cols[i].index * 4;
  }
  if (spans && c.linear) sampled.resize(cols.size() * 4);
  SpanColor tint;
  tint.uniform = m;
  for (int ry = 0; ry < rowTo - rowFrom; ++ry) {
    const Sample& row = rows[static_cast<size_t>(ry)];
    const std::uint8_t* top = base + static_cast<i64>(row.index) * texture.pitch;
    const std::uint8_t* bottom = base + static_cast<i64>(row.next) * texture.pitch;
    const std::uint32_t fh0 = static_cast<std::uint32_t>(row.frac), fh1 = 128 - fh0;
    std::uint8_t* out = target.pixels + (y0 + ry) * target.pitch + x0 * 4;
    auto sample = [&](const Sample& col, std::uint32_t t[4]) {
      if (c.linear) {
        const std::uint8_t *a = top + col.index * 4, *b = top + col.next * 4;
        const std::uint8_t *p = bottom + col.index * 4, *q = bottom + col.next * 4;
        const std::uint32_t fw = static_cast<std::uint32_t>(col.frac), fw2 = 128 - fw;
        for (int k = 0; k < 4; ++k) {
          const std::uint32_t left = a[k] * fh1 + p[k] * fh0, right = b[k] * fh1 + q[k] * fh0;
          t[k] = (left * fw2 + right * fw) >> 14;
        }
      } else {
        const std::uint8_t* a = top + col.index * 4;
        t[0] = a[0], t[1] = a[1], t[2] = a[2], t[3] = a[3];
      }
    };
    if (spans && !c.linear) {
      blendSpan(out, {top, offsets.data()}, n, tint, target.bgra);
      continue;
    }
    if (spans) {
      for (int i = 0; i < n; ++i) {
        std::uint32_t t[4];
        sample(cols[static_cast<size_t>(i)], t);
        for (int k = 0; k < 4; ++k) sampled[static_cast<size_t>(i) * 4 + k] = static_cast<std::uint8_t>(t[k]);
      }
      blendSpan(out, {sampled.data(), nullptr}, n, tint, target.bgra);
      continue;
    }
    for (const Sample& col : cols) {
      std::uint32_t t[4];
      sample(col, t);
      if (c.blend == CopyBlend::Shift)
        blendShift<R, B>(out, t[0], t[1], t[2], t[3]);
      else
        blendPacked<R, B>(out, t[0], t[1], t[2], t[3]);
      out += 4;
    }
  }
}

}  // namespace

void rasterCopy(const RasterImage& target, const RasterImage& texture, const RasterCopy& copy) {
  if (target.bgra)
    copyRect<2, 0>(target, texture, copy);
  else
    copyRect<0, 2>(target, texture, copy);
}

}  // namespace engine
