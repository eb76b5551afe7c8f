/*
 * Records draws into shared vertex and index arrays and works out which pixel rectangles differ
 * between two recordings. A recording starts with reset and grows with add. frameDamage pairs the
 * draws of two recordings, compares them with sameDraw and passes the bounds of those that differ
 * to addDamage, which merges them to keep the list short. sameAs compares recorded contents alone,
 * so it does not notice a texture whose pixels changed under the same id.
 */
#include "engine/platform/sdl/RecordedFrame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

RectI unite(const RectI& a, const RectI& b) {
  // An empty rectangle is ignored; its corner would otherwise stretch the union towards it.
  if (a.empty()) return b;
  if (b.empty()) return a;
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

long long area(const RectI& r) { return r.empty() ? 0 : static_cast<long long>(r.w) * r.h; }

// Adds `r`, merging it with a rectangle it meets or with one whose union costs little more than
// the two apart; then keeps merging while there are too many.
void addDamage(std::vector<RectI>& rects, RectI r, int maxRects) {
  if (r.empty()) return;
  // Each merge enlarges r, which may now meet a rectangle already passed over, so the scan starts
  // again. It ends because every merge takes one rectangle off the list.
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < rects.size(); ++i) {
      const RectI u = unite(rects[i], r);
      // Up to a quarter more area is accepted. Two 10x10 boxes at x 0 and 12 have a union of 220
      // against a limit of 250 and merge; at x 0 and 20 it is 300 and they stay apart.
      if (intersects(rects[i], r) || area(u) <= (area(rects[i]) + area(r)) * 5 / 4) {
        r = u;
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
        merged = true;
        break;
      }
    }
  }
  rects.push_back(r);
  // The limit is at least 1, so there are two or more rectangles here and the starting pair 0 and
  // 1 exists.
  while (static_cast<int>(rects.size()) > std::max(1, maxRects)) {
    // The pair whose union grows the least.
    size_t bi = 0, bj = 1;
    // Rectangles in the list do not overlap, so a union never grows by less than 0 and -1 can mean
    // that no pair has been seen yet.
    long long best = -1;
    for (size_t i = 0; i < rects.size(); ++i)
      for (size_t j = i + 1; j < rects.size(); ++j) {
        const long long grow = area(unite(rects[i], rects[j])) - area(rects[i]) - area(rects[j]);
        if (best < 0 || grow < best) best = grow, bi = i, bj = j;
      }
    rects[bi] = unite(rects[bi], rects[bj]);
    // bj is always above bi, so this erase does not move the merged rectangle.
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bj));
    // A merged rectangle may now meet another one.
    std::vector<RectI> again;
    again.swap(rects);
    // With the list's own length as the limit, these inner calls only merge what meets and never
    // force a pair together.
    for (const RectI& a : again) addDamage(rects, a, static_cast<int>(again.size()));
  }
}

}  // namespace

bool intersects(const RectI& a, const RectI& b) {
  // Right and bottom edges are exclusive: boxes 10 wide at x 0 and x 10 touch but share no pixel.
  return !a.empty() && !b.empty() && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

long long areaOf(const std::vector<RectI>& rects) {
  long long n = 0;
  for (const RectI& r : rects) n += area(r);
  return n;
}

void RecordedFrame::reset(Color32 c, Vec2i s) {
  clear = c;
  size = s;
  vertices.clear();
  indices.clear();
  draws.clear();
}

void RecordedFrame::add(std::uint32_t texture, const DeviceVertex* v, int vertexCount, const int* idx, int indexCount) {
  // Must come before the inserts, because the array sizes at this moment are the draw's starting
  // offsets. After a first draw of 4 vertices and 6 indices, the second starts at 4 and 6.
  draws.push_back({texture, static_cast<int>(vertices.size()), vertexCount, static_cast<int>(indices.size()), indexCount});
  vertices.insert(vertices.end(), v, v + vertexCount);
  indices.insert(indices.end(), idx, idx + indexCount);
}

bool RecordedFrame::sameAs(const RecordedFrame& o) const {
  // Equal array sizes are settled first, so the loop and the byte comparison below stay within
  // both frames.
  if (!(clear == o.clear) || !(size == o.size) || draws.size() != o.draws.size() ||
      vertices.size() != o.vertices.size() || indices != o.indices)
    return false;
  for (size_t i = 0; i < draws.size(); ++i) {
    const Draw &a = draws[i], &b = o.draws[i];
    if (a.texture != b.texture || a.firstVertex != b.firstVertex || a.vertexCount != b.vertexCount ||
        a.firstIndex != b.firstIndex || a.indexCount != b.indexCount)
      return false;
  }
  // Compared byte by byte, so 0.0 and -0.0 count as different, which costs a redraw but misses no
  // change.
  return vertices.empty() || std::memcmp(vertices.data(), o.vertices.data(), vertices.size() * sizeof(DeviceVertex)) == 0;
}

bool RecordedFrame::uses(std::uint32_t id) const {
  return std::any_of(draws.begin(), draws.end(), [id](const Draw& d) { return d.texture == id; });
}

RectI RecordedFrame::bounds(const Draw& d) const {
  float x0 = 0, y0 = 0, x1 = -1, y1 = -1;
  bool any = false;
  for (int i = 0; i < d.vertexCount; ++i) {
    const DeviceVertex& v = vertices[static_cast<size_t>(d.firstVertex + i)];
    // A vertex that is not a number could be anywhere: the whole frame.
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return {0, 0, size.x, size.y};
    if (!any) x0 = x1 = v.x, y0 = y1 = v.y, any = true;
    x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
  }
  if (!any) return {};
  // A pixel is drawn when its centre is covered; one more on every side for the rounding of
  // the rasterisers.
  const float lx = std::max(std::floor(x0) - 1, 0.0f), ly = std::max(std::floor(y0) - 1, 0.0f);
  // For x from 10.2 to 20.7, lx is 9 and hx is 22, giving a box 13 wide that covers columns 9 to
  // 21.
  const float hx = std::min(std::ceil(x1) + 1, static_cast<float>(size.x));
  const float hy = std::min(std::ceil(y1) + 1, static_cast<float>(size.y));
  // A draw wholly outside the frame ends up with its limits crossed and gives an empty box, which
  // addDamage drops.
  if (!(hx > lx && hy > ly)) return {};
  return {static_cast<int>(lx), static_cast<int>(ly), static_cast<int>(hx - lx), static_cast<int>(hy - ly)};
}

bool RecordedFrame::sameDraw(const Draw& a, const RecordedFrame& other, const Draw& b) const {
  return a.texture == b.texture && a.vertexCount == b.vertexCount && a.indexCount == b.indexCount &&
         std::memcmp(vertices.data() + a.firstVertex, other.vertices.data() + b.firstVertex,
                     static_cast<size_t>(a.vertexCount) * sizeof(DeviceVertex)) == 0 &&
         std::equal(indices.begin() + a.firstIndex, indices.begin() + a.firstIndex + a.indexCount,
                    other.indices.begin() + b.firstIndex);
}

void frameDamage(const RecordedFrame& shown, const RecordedFrame& now, const std::vector<std::uint32_t>& changedTextures,
                 int maxRects, std::vector<RectI>& out) {
  out.clear();
  auto changed = [&](std::uint32_t id) {
    // Texture 0 never counts as changed, even when listed.
    return id != 0 && std::find(changedTextures.begin(), changedTextures.end(), id) != changedTextures.end();
  };
  auto same = [&](size_t i, size_t j) {
    const RecordedFrame::Draw &a = shown.draws[i], &b = now.draws[j];
    // Checking a's texture is enough, as sameDraw also requires b to use the same one.
    return !changed(a.texture) && shown.sameDraw(a, now, b);
  };
  const size_t n = shown.draws.size(), m = now.draws.size();
  if (n == m) {
    for (size_t i = 0; i < n; ++i)
      if (!same(i, i)) {
        addDamage(out, shown.bounds(shown.draws[i]), maxRects);
        addDamage(out, now.bounds(now.draws[i]), maxRects);
      }
    return;
  }
  // Matching from both ends keeps an inserted draw from shifting all that follow: from A B C to A
  // X B C, head is 1 and tail is 2, so only X is damaged.
  size_t head = 0;
  while (head < n && head < m && same(head, head)) ++head;
  // Counted within what head left over, so no draw is matched twice. From A to A A, head takes the
  // only old draw, tail stays 0 and the second A is damaged.
  size_t tail = 0;
  while (tail < n - head && tail < m - head && same(n - 1 - tail, m - 1 - tail)) ++tail;
  for (size_t i = head; i < n - tail; ++i) addDamage(out, shown.bounds(shown.draws[i]), maxRects);
  for (size_t j = head; j < m - tail; ++j) addDamage(out, now.bounds(now.draws[j]), maxRects);
}

}  // namespace engine
