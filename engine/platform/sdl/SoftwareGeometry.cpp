#include "engine/platform/sdl/SoftwareGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

/// A vertex while cutting: x, y, u, v, r, g, b, a as floats, so one loop interpolates them all.
struct Pt {
  float f[8];
};

Pt toPt(const DeviceVertex& v) {
  return {{v.x, v.y, v.u, v.v, static_cast<float>(v.color.r), static_cast<float>(v.color.g),
           static_cast<float>(v.color.b), static_cast<float>(v.color.a)}};
}

std::uint8_t channel(float c) { return static_cast<std::uint8_t>(std::clamp(c, 0.0f, 255.0f) + 0.5f); }

DeviceVertex toVertex(const Pt& p) {
  return {p.f[0], p.f[1], {channel(p.f[4]), channel(p.f[5]), channel(p.f[6]), channel(p.f[7])}, p.f[2], p.f[3]};
}

/// Where edge (p, q) crosses `axis` = k. The end points are put in a fixed order first, so the
/// edge walked either way gives the same bits; the cut coordinate is set exactly.
Pt cross(Pt p, Pt q, int axis, float k) {
  if (q.f[0] < p.f[0] || (q.f[0] == p.f[0] && q.f[1] < p.f[1])) std::swap(p, q);
  const float t = (k - p.f[axis]) / (q.f[axis] - p.f[axis]);
  Pt r;
  for (int i = 0; i < 8; ++i) r.f[i] = p.f[i] + (q.f[i] - p.f[i]) * t;
  r.f[axis] = k;
  return r;
}

/// The part of a convex polygon on one side of the line `axis` = k (points on it kept).
void clip(const std::vector<Pt>& in, int axis, float k, bool keepBelow, std::vector<Pt>& out) {
  out.clear();
  const size_t n = in.size();
  for (size_t i = 0; i < n; ++i) {
    const Pt& a = in[i];
    const Pt& b = in[(i + 1) % n];
    const bool aIn = keepBelow ? a.f[axis] <= k : a.f[axis] >= k;
    const bool bIn = keepBelow ? b.f[axis] <= k : b.f[axis] >= k;
    if (aIn) out.push_back(a);
    const bool aOn = a.f[axis] == k, bOn = b.f[axis] == k;
    if (aIn != bIn && !aOn && !bOn) out.push_back(cross(a, b, axis, k));
  }
  if (out.size() < 3) out.clear();
}

float texelReach(const DeviceVertex& v, int texW, int texH) {
  return std::max(std::fabs(v.u * static_cast<float>(texW)), std::fabs(v.v * static_cast<float>(texH)));
}

double twiceArea(const DeviceVertex& a, const DeviceVertex& b, const DeviceVertex& c) {
  return std::fabs(static_cast<double>(b.x - a.x) * (c.y - a.y) - static_cast<double>(b.y - a.y) * (c.x - a.x));
}

/// Cuts one triangle along the grid of `cell`-pixel squares inside the viewport and appends the
/// pieces as triangle fans.
void cutTriangle(const DeviceVertex& a, const DeviceVertex& b, const DeviceVertex& c, Vec2i viewport, float cell,
                 std::vector<DeviceVertex>& outV, std::vector<int>& outI) {
  const float minX = std::max(0.0f, std::min({a.x, b.x, c.x})), maxX = std::min(static_cast<float>(viewport.x), std::max({a.x, b.x, c.x}));
  const float minY = std::max(0.0f, std::min({a.y, b.y, c.y})), maxY = std::min(static_cast<float>(viewport.y), std::max({a.y, b.y, c.y}));
  if (minX >= maxX || minY >= maxY) return;  // nothing of it is in the view
  const int c0 = static_cast<int>(std::floor(minX / cell)), c1 = static_cast<int>(std::ceil(maxX / cell));
  const int r0 = static_cast<int>(std::floor(minY / cell)), r1 = static_cast<int>(std::ceil(maxY / cell));

  std::vector<Pt> rest{toPt(a), toPt(b), toPt(c)}, tmp, column, columnRest, piece;
  clip(rest, 0, static_cast<float>(c0) * cell, false, tmp);
  rest.swap(tmp);
  for (int col = c0; col < c1 && !rest.empty(); ++col) {
    const float edge = static_cast<float>(col + 1) * cell;
    clip(rest, 0, edge, true, column);
    clip(rest, 0, edge, false, tmp);
    rest.swap(tmp);
    if (column.empty()) continue;
    clip(column, 1, static_cast<float>(r0) * cell, false, columnRest);
    for (int row = r0; row < r1 && !columnRest.empty(); ++row) {
      const float rowEdge = static_cast<float>(row + 1) * cell;
      clip(columnRest, 1, rowEdge, true, piece);
      clip(columnRest, 1, rowEdge, false, tmp);
      columnRest.swap(tmp);
      if (piece.empty()) continue;
      const int base = static_cast<int>(outV.size());
      for (const Pt& p : piece) outV.push_back(toVertex(p));
      for (int i = 1; i + 1 < static_cast<int>(piece.size()); ++i)
        if (twiceArea(outV[base], outV[base + i], outV[base + i + 1]) > 0) outI.insert(outI.end(), {base, base + i, base + i + 1});
    }
  }
}

}  // namespace

bool withinSoftwareBudget(const DeviceVertex& a, const DeviceVertex& b, const DeviceVertex& c, int texW, int texH) {
  const double reach = 1.0 + std::max({texelReach(a, texW, texH), texelReach(b, texW, texH), texelReach(c, texW, texH)});
  return twiceArea(a, b, c) * reach <= kSoftwareTriangleBudget;
}

bool fitToSoftwareRasterizer(const DeviceVertex* vertices, int vertexCount, const int* indices, int indexCount,
                             Vec2i viewport, int texW, int texH, std::vector<DeviceVertex>& outVertices,
                             std::vector<int>& outIndices) {
  const int count = indices ? indexCount : vertexCount;
  auto index = [&](int i) { return indices ? indices[i] : i; };
  auto valid = [&](int t) {
    for (int k = 0; k < 3; ++k)
      if (index(t + k) < 0 || index(t + k) >= vertexCount) return false;
    return true;
  };
  // Every triangle of a draw is cut on one grid, or none is: pieces of neighbouring triangles
  // then meet vertex to vertex along their shared edges.
  bool fits = true;
  float reach = 1.0f;
  for (int t = 0; t + 2 < count; t += 3) {
    if (!valid(t)) continue;
    const DeviceVertex &a = vertices[index(t)], &b = vertices[index(t + 1)], &c = vertices[index(t + 2)];
    if (!withinSoftwareBudget(a, b, c, texW, texH)) fits = false;
    reach = std::max({reach, 1.0f + texelReach(a, texW, texH), 1.0f + texelReach(b, texW, texH), 1.0f + texelReach(c, texW, texH)});
  }
  if (fits) return false;
  // A piece inside a cell x cell square has at most twice its area cell^2.
  float cell = 2048;
  while (cell > 4 && static_cast<double>(cell) * cell * reach > kSoftwareTriangleBudget) cell *= 0.5f;
  outVertices.clear();
  outIndices.clear();
  for (int t = 0; t + 2 < count; t += 3)
    if (valid(t)) cutTriangle(vertices[index(t)], vertices[index(t + 1)], vertices[index(t + 2)], viewport, cell, outVertices, outIndices);
  return true;
}

}  // namespace engine
