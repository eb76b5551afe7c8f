/*
 * Draws a frame in three steps hung on the world's frame slots: the scene, the queued GUI, then
 * the present. renderWorld() sets the camera and the pixel scale that the later conversions rely
 * on, collects sprites, meshes, lines and the providers' items into one list, sorts it and calls
 * each item's draw function. Those functions turn world points into screen points and device
 * vertices, gathered in two shared buffers that submit() sends and empties. The GUI pass reuses
 * the same path and the same scale, so it has to come after renderWorld().
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {

Color32 toColor32(Color c) { return Color32::fromColor(c); }


// Dereferences the sprite unchecked, because renderWorld() queues only renderers that have one.
// The sprite's texel rect becomes texture coordinates: x 64, width 32 in a texture 128 wide gives
// u 0.5 to 0.75.
void drawSprite(Renderer& r, const void* src) {
  auto& sr = *static_cast<const SpriteRenderer*>(src);
  Vec3 pts[4];
  if (!sr.corners(pts)) return;
  const Sprite& s = *sr.sprite;
  Texture* tex = s.texture.get();
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  if (tex) {
    u0 = static_cast<float>(s.rect.x) / tex->width();
    u1 = static_cast<float>(s.rect.x + s.rect.w) / tex->width();
    v0 = static_cast<float>(s.rect.y) / tex->height();
    v1 = static_cast<float>(s.rect.y + s.rect.h) / tex->height();
  }
  // Flipping swaps texture coordinates and leaves the corners alone; drawScreenQuad() recognises a
  // horizontal mirror by the reversed u.
  if (sr.flipX) std::swap(u0, u1);
  if (sr.flipY) std::swap(v0, v1);
  const Vec2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  r.drawWorldQuad(pts, uvs, tex, sr.color);
}

void drawMesh(Renderer& r, const void* src) {
  auto& mr = *static_cast<const MeshRenderer*>(src);
  Mesh* m = mr.mesh();
  // valid() vouches for the indices and for matching vertex and uv counts, which the arrays passed
  // on below depend on.
  if (!m || m->vertices.empty() || !m->valid()) return;
  Texture* tex = nullptr;
  Color c{1, 1, 1, 1};
  if (mr.material) {
    tex = mr.material->mainTexture().get();
    c = mr.material->color;
  }
  const Transform& t = mr.transform();
  std::vector<Vec3> pts(m->vertices.size());
  for (size_t i = 0; i < pts.size(); ++i) pts[i] = t.transformPoint(m->vertices[i]);
  std::vector<Vec2> uvs = m->uv;
  uvs.resize(pts.size());
  std::vector<Color32> cols(pts.size(), toColor32(c));
  r.drawWorldTriangles(pts.data(), uvs.data(), cols.data(), static_cast<int>(pts.size()), m->triangles.data(),
                       static_cast<int>(m->triangles.size()), tex);
}

// Each segment gets four vertices of its own, and width and colour run by point index, not by
// length. With three points and widths 0.2 to 0.4, the first segment goes from 0.2 to 0.3 and the
// second from 0.3 to 0.4, even if one is much longer.
void drawLine(Renderer& r, const void* src) {
  auto& lr = *static_cast<const LineRenderer*>(src);
  std::vector<Vec3> p = lr.worldPositions();
  if (p.size() < 2) return;
  const size_t segs = p.size() - 1;
  std::vector<Vec3> pts;
  std::vector<Color32> cols;
  std::vector<int> idx;
  pts.reserve(segs * 4);
  for (size_t i = 0; i < segs; ++i) {
    const float t0 = static_cast<float>(i) / segs, t1 = static_cast<float>(i + 1) / segs;
    const float w0 = lr.startWidth + (lr.endWidth - lr.startWidth) * t0;
    const float w1 = lr.startWidth + (lr.endWidth - lr.startWidth) * t1;
    const Vec2 d = (p[i + 1] - p[i]).xy().normalized();
    // The direction turned a quarter left in the xy plane: a segment along +x has the normal (0,
    // 1), so half the width goes above it and half below.
    const Vec3 n{-d.y, d.x, 0};
    const int base = static_cast<int>(pts.size());
    pts.push_back(p[i] - n * (w0 * 0.5f));
    pts.push_back(p[i + 1] - n * (w1 * 0.5f));
    pts.push_back(p[i + 1] + n * (w1 * 0.5f));
    pts.push_back(p[i] + n * (w0 * 0.5f));
    const Color32 c0 = toColor32(Color::lerp(lr.startColor, lr.endColor, t0));
    const Color32 c1 = toColor32(Color::lerp(lr.startColor, lr.endColor, t1));
    // Same order as the four points above: start, end, end, start.
    cols.insert(cols.end(), {c0, c1, c1, c0});
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  std::vector<Vec2> uvs(pts.size());
  r.drawWorldTriangles(pts.data(), uvs.data(), cols.data(), static_cast<int>(pts.size()), idx.data(),
                       static_cast<int>(idx.size()), nullptr);
}

}  // namespace

Renderer::Renderer(World& world) : world_(world) {
  hooks_[0] = world_.addHook(FrameSlot::RenderWorld, [this] {
    // The filter is asked once a frame, here; the GUI and present hooks follow the stored answer,
    // so a frame is drawn whole or not at all.
    frameDrawn_ = !frameFilter_ || frameFilter_();
    if (frameDrawn_) {
      renderWorld();
    } else {
      ++framesSkipped_;
      // Without this, worldToScreen() would go on using the camera of an earlier frame.
      camera_ = nullptr;
    }
  });
  hooks_[1] = world_.addHook(FrameSlot::RenderGui, [this] {
    if (frameDrawn_)
      renderGui();
    else
      gui_.clear();  // what the GUI pass queued for a frame nobody sees
  });
  hooks_[2] = world_.addHook(FrameSlot::Present, [this] {
    if (frameDrawn_) present();
  });
}

Renderer::~Renderer() = default;

// Looked up on each call and null without a platform, so callers check the result each time.
RenderDevice* Renderer::device() const {
  Platform* p = world_.platform();
  return p ? p->renderDevice() : nullptr;
}

// The platform's size counts only when both sides are above 0; otherwise the device's output size
// is used, and 1280x720 when there is no device either.
Vec2 Renderer::screenSize() const {
  if (Platform* p = world_.platform()) {
    Vec2i s = p->screenSize();
    if (s.x > 0 && s.y > 0) return {static_cast<float>(s.x), static_cast<float>(s.y)};
  }
  if (RenderDevice* d = device()) {
    Vec2i s = d->outputSize();
    return {static_cast<float>(s.x), static_cast<float>(s.y)};
  }
  return {1280, 720};
}

Registration Renderer::addWorldProvider(WorldProvider p) {
  const int id = nextExtensionId_++;
  providers_.push_back({id, std::move(p)});
  // Removal goes by id because positions shift as others are removed. The weak pointer makes a
  // registration that outlives the renderer do nothing instead of touching freed lists.
  return Registration([this, id, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.expired()) return;
    std::erase_if(providers_, [id](const Provider& p) { return p.id == id; });
  });
}

Registration Renderer::addOverlayPass(int order, std::function<void()> pass) {
  const int id = nextExtensionId_++;
  overlays_.push_back({id, order, std::move(pass)});
  // The stable sort keeps passes of equal order in the order they were added.
  std::stable_sort(overlays_.begin(), overlays_.end(), [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
  return Registration([this, id, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.expired()) return;
    std::erase_if(overlays_, [id](const Overlay& o) { return o.id == id; });
  });
}

// The object's place in the order of the last collection, on the scale of DrawItem::seq and just
// below its own components. Objects that were inactive, being destroyed or unknown then give 0.
std::uint64_t Renderer::objectRank(const Object& o) const {
  // Ranks are gathered while the world items are collected (creation order).
  auto it = std::lower_bound(rankKeys_.begin(), rankKeys_.end(), &o);
  if (it != rankKeys_.end() && *it == &o) return rankValues_[static_cast<size_t>(it - rankKeys_.begin())];
  return 0;
}

void Renderer::queueGui(Rect screen, AssetRef<Texture> texture, Color color, int depth) {
  // The queue length before the push serves as the call number that breaks ties between equal
  // depths.
  gui_.push_back({screen, std::move(texture), color, depth, gui_.size()});
}

// Scales screen pixels to device pixels and turns y over. With an output 1440 high and a scale of
// 2, screen y 100 becomes 1440 - 200 = 1240 from the top.
DeviceVertex Renderer::toDevice(Vec2 s, Vec2 uv, Color32 c) const {
  return DeviceVertex{s.x * scaleX_, deviceHeight_ - s.y * scaleY_, c, uv.x, uv.y};
}

Vec2 Renderer::worldToScreen(Vec3 p) const {
  // Without a camera, world x and y are taken as screen pixels.
  if (!camera_) return {p.x, p.y};
  Vec3 s = camera_->worldToScreenPoint(p);
  return {s.x, s.y};
}

// Sends the gathered triangles as one draw call, with texture id 0 for plain vertex colours.
void Renderer::submit(Texture* texture) {
  RenderDevice* dev = device();
  if (dev && !verts_.empty() && !indices_.empty()) {
    std::uint32_t id = texture ? texture->deviceTexture(*dev) : 0;
    dev->drawGeometry(id, verts_.data(), static_cast<int>(verts_.size()), indices_.data(),
                      static_cast<int>(indices_.size()));
    ++drawCalls_;
  }
  // Emptied even when nothing was drawn: callers number their indices from 0 and count on empty
  // buffers.
  verts_.clear();
  indices_.clear();
}

void Renderer::drawScreenRect(Rect r, Texture* texture, Color color, Rect uv) {
  const Vec2 pts[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
  const Vec2 uvs[4] = {{uv.x, uv.y}, {uv.x + uv.w, uv.y}, {uv.x + uv.w, uv.y + uv.h}, {uv.x, uv.y + uv.h}};
  drawScreenQuad(pts, uvs, texture, color);
}

void Renderer::drawScreenQuad(const Vec2 pts[4], const Vec2 uvs[4], Texture* texture, Color color) {
  const Color32 c = toColor32(color);
  // Fully transparent quads leave before any vertex is added, so they cost no draw call.
  if (c.a == 0) return;
  for (int i = 0; i < 4; ++i) verts_.push_back(toDevice(pts[i], uvs[i], c));
  // SDL's software renderer turns a two-triangle rectangle into a blit and loses a horizontal
  // mirror on the way; a fan around the centre keeps the texture coordinates as given.
  const bool mirrored = texture && ((uvs[1].x - uvs[0].x) * (pts[1].x - pts[0].x) < 0);
  // Example: u falling from 0.75 to 0.5 while x rises from 100 to 132 gives a negative product, so
  // the quad is mirrored. If both fall, the product is positive and two triangles do. Vertex 4 is
  // the centre, with averaged position and texture coordinates.
  if (mirrored) {
    const Vec2 mid = (pts[0] + pts[2]) * 0.5f, midUv = (uvs[0] + uvs[2]) * 0.5f;
    verts_.push_back(toDevice(mid, midUv, c));
    indices_.insert(indices_.end(), {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4});
  } else {
    indices_.insert(indices_.end(), {0, 1, 2, 0, 2, 3});
  }
  submit(texture);
}

void Renderer::drawWorldQuad(const Vec3 pts[4], const Vec2 uvs[4], Texture* texture, Color color) {
  const Vec2 s[4] = {worldToScreen(pts[0]), worldToScreen(pts[1]), worldToScreen(pts[2]), worldToScreen(pts[3])};
  drawScreenQuad(s, uvs, texture, color);
}

void Renderer::drawWorldTriangles(const Vec3* pts, const Vec2* uvs, const Color32* colors, int count,
                                  const int* indices, int indexCount, Texture* texture) {
  for (int i = 0; i < count; ++i) verts_.push_back(toDevice(worldToScreen(pts[i]), uvs[i], colors[i]));
  for (int i = 0; i < indexCount; ++i)
    if (indices[i] >= 0 && indices[i] < count) indices_.push_back(indices[i]);
  // Cuts the list to whole triangles: 8 indices become 6.
  indices_.resize(indices_.size() / 3 * 3);
  submit(texture);
}

void Renderer::renderWorld(bool overlays) {
  // The GUI's draw calls come after this function, so a frame's total is complete only when the
  // next one starts.
  drawCallsLast_ = drawCalls_;
  drawCalls_ = 0;
  RenderDevice* dev = device();
  camera_ = nullptr;
  if (!dev) return;
  const Vec2i out = dev->outputSize();
  const Vec2 screen = screenSize();
  deviceHeight_ = static_cast<float>(out.y);
  // Differs from 1 when the output has other dimensions than the screen: 2560 over 1280 gives 2.
  scaleX_ = out.x / screen.x;
  scaleY_ = out.y / screen.y;
  camera_ = Camera::main(world_);
  // The device is cleared in any case: opaque black stands in when there is no camera or its
  // clearBackground is off.
  dev->clear(camera_ && camera_->clearBackground ? toColor32(camera_->backgroundColor) : Color32{0, 0, 0, 255});

  // Collect in creation order; the rank keeps ties in that order after sorting.
  SortingLayers& layers = SortingLayers::of(world_);
  items_.clear();
  rankKeys_.clear();
  rankValues_.clear();
  std::vector<Object*> objs = world_.allObjects();
  std::uint64_t rank = 0;
  std::vector<std::pair<const Object*, std::uint64_t>> ranks;
  ranks.reserve(objs.size());
  for (Object* o : objs) {
    // Skipped objects use up a rank too, so switching one off leaves the others' ranks unchanged.
    ++rank;
    if (o->destroyRequested() || !o->activeInHierarchy()) continue;
    ranks.push_back({o, rank << 20});
    std::uint64_t sub = 0;
    for (auto& c : o->components()) {
      ++sub;
      // The object's rank sits above the low 20 bits and the component's number in them: the
      // second component of the third object gets 3 * 1048576 + 2 = 3145730. Components thus sort
      // by object first, then by their place on it.
      const std::uint64_t seq = (rank << 20) | sub;
      if (auto* sr = dynamic_cast<SpriteRenderer*>(c.get())) {
        if (sr->enabled() && sr->sprite)
          items_.push_back({layers.order(sr->sortingLayerName), sr->sortingOrder, seq, sr, drawSprite});
      } else if (auto* mr = dynamic_cast<MeshRenderer*>(c.get())) {
        if (mr->enabled()) items_.push_back({layers.order(mr->sortingLayerName), mr->sortingOrder, seq, mr, drawMesh});
      } else if (auto* lr = dynamic_cast<LineRenderer*>(c.get())) {
        if (lr->enabled()) items_.push_back({layers.order(lr->sortingLayerName), lr->sortingOrder, seq, lr, drawLine});
      }
    }
  }
  // Sorted by address for the binary search in objectRank(), and done before the providers run, so
  // that they can ask for ranks of this frame.
  std::sort(ranks.begin(), ranks.end());
  for (auto& [o, r] : ranks) {
    rankKeys_.push_back(o);
    rankValues_.push_back(r);
  }
  for (auto& p : providers_) p.fn(items_);
  // Layer, then order, then seq; items with the same seq have no fixed order between them.
  std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.seq < b.seq;
  });
  // World items need a camera; the overlay passes below run without one.
  if (camera_)
    for (const DrawItem& it : items_) it.draw(*this, it.source);
  if (overlays)
    for (auto& o : overlays_) o.pass();
}

void Renderer::renderGui() {
  // Both queues keep their storage from frame to frame.
  guiDrawing_.clear();
  // After the swap, anything queued while this list is drawn lands in the other queue and waits
  // for the next GUI pass.
  std::swap(guiDrawing_, gui_);
  std::vector<GuiItem>& items = guiDrawing_;
  if (!device()) {
    items.clear();
    return;
  }
  // Lower depth on top: draw the highest depth first; equal depths in call order.
  std::sort(items.begin(), items.end(), [](const GuiItem& a, const GuiItem& b) {
    return a.depth != b.depth ? a.depth > b.depth : a.seq < b.seq;
  });
  for (const GuiItem& g : items) drawScreenRect(g.rect, g.texture.get(), g.color);
  items.clear();
}

void Renderer::present() {
  RenderDevice* d = device();
  if (!d) return;
  if (keepLastFrame_) {
    // Read before presenting, since the back buffer's contents cannot be relied on afterwards. A
    // failed read leaves an empty picture with size 0 x 0.
    lastFrame_ = readScreen();
    lastFrameSize_ = lastFrame_.empty() ? Vec2i{} : d->outputSize();
  }
  d->present();
}

bool Renderer::readPixels(RectI rect, std::vector<std::uint8_t>& rgba) const {
  RenderDevice* d = device();
  return d && d->readPixels(rect, rgba);
}

// The whole output in device pixels, which may differ from screenSize(); empty without a device or
// when it cannot read back.
std::vector<std::uint8_t> Renderer::readScreen() const {
  std::vector<std::uint8_t> out;
  if (RenderDevice* d = device()) {
    Vec2i s = d->outputSize();
    if (!d->readPixels({0, 0, s.x, s.y}, out)) out.clear();
  }
  return out;
}

}  // namespace engine
