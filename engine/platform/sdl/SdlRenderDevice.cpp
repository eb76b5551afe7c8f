#include "engine/platform/sdl/SdlRenderDevice.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/sdl/SoftwareGeometry.h"
#include "engine/render/SoftwareRaster.h"
#include "engine/render/Texture.h"

namespace engine {

// DeviceVertex is handed to SDL_RenderGeometry as it is.
static_assert(sizeof(DeviceVertex) == sizeof(SDL_Vertex));
static_assert(offsetof(DeviceVertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(DeviceVertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(DeviceVertex, u) == offsetof(SDL_Vertex, tex_coord));

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::forWindow(SDL_Window* window, std::string& error) {
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!r) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  auto device = std::unique_ptr<SdlRenderDevice>(new SdlRenderDevice(r, nullptr));
  device->deferred_ = true;
  device->window_ = window;
  return device;
}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::offscreen(int w, int h, std::string& error) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  if (!r) {
    error = SDL_GetError();
    SDL_FreeSurface(s);
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  return std::unique_ptr<SdlRenderDevice>(new SdlRenderDevice(r, s));
}

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* r, SDL_Surface* target) : renderer_(r), target_(target) {
  SDL_RendererInfo info;
  const bool known = SDL_GetRendererInfo(r, &info) == 0;
  software_ = known && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  vsync_ = known && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

SdlRenderDevice::~SdlRenderDevice() {
  if (canvas_) SDL_DestroyTexture(canvas_);
  for (auto& [id, t] : textures_) SDL_DestroyTexture(t.texture);
  SDL_DestroyRenderer(renderer_);
  if (target_) SDL_FreeSurface(target_);
}

Vec2i SdlRenderDevice::outputSize() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {w, h};
}

bool SdlRenderDevice::ensureCanvas() {
  const Vec2i size = outputSize();
  if (canvas_ && canvasSize_ == size) return true;
  if (canvas_) SDL_DestroyTexture(canvas_);
  canvas_ = nullptr;
  if (!deferred_ || software_ || (canvasTried_ && canvasSize_ == size) || size.x <= 0 || size.y <= 0) return false;
  canvasTried_ = true;
  canvasSize_ = size;
  if (!SDL_RenderTargetSupported(renderer_)) return false;
  canvas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, size.x, size.y);
  if (!canvas_) return false;
  SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(canvas_, SDL_ScaleModeNearest);
  invalid_ = true;  // nothing in it yet
  return true;
}

void SdlRenderDevice::flushFrame() {
  if (flushed_) return;
  flushed_ = true;
  lastRedrawn_ = static_cast<long long>(frame_.size.x) * frame_.size.y;
  if (ensureCanvas()) SDL_SetRenderTarget(renderer_, canvas_);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, frame_.clear.r, frame_.clear.g, frame_.clear.b, frame_.clear.a);
  SDL_RenderClear(renderer_);
  for (const RecordedFrame::Draw& d : frame_.draws)
    drawNow(d.texture, frame_.vertices.data() + d.firstVertex, d.vertexCount, frame_.indices.data() + d.firstIndex,
            d.indexCount);
}

void SdlRenderDevice::drawChanges() {
  if (flushed_) return;
  // The kept picture is the frame on screen only while nothing else has been drawn over it.
  const bool kept = canvas_ && !invalid_ && canvasSize_ == outputSize() && frame_.size == shown_.size &&
                    frame_.clear == shown_.clear;
  if (!ensureCanvas() || !kept) {
    flushFrame();
    return;
  }
  frameDamage(shown_, frame_, changedTextures_, 8, damage_);
  const long long area = areaOf(damage_);
  // Past about half the picture, cutting it up saves nothing.
  if (area * 2 > static_cast<long long>(frame_.size.x) * frame_.size.y) {
    flushFrame();
    return;
  }
  flushed_ = true;
  lastRedrawn_ = area;
  SDL_SetRenderTarget(renderer_, canvas_);
  for (const RectI& r : damage_) {
    const SDL_Rect clip{r.x, r.y, r.w, r.h};
    SDL_RenderSetClipRect(renderer_, &clip);
    // The clear colour replaces what was there, as a clear does.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, frame_.clear.r, frame_.clear.g, frame_.clear.b, frame_.clear.a);
    SDL_RenderFillRect(renderer_, &clip);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const RecordedFrame::Draw& d : frame_.draws)
      if (intersects(frame_.bounds(d), r))
        drawNow(d.texture, frame_.vertices.data() + d.firstVertex, d.vertexCount,
                frame_.indices.data() + d.firstIndex, d.indexCount);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderDevice::textureChanging(std::uint32_t id) {
  changed_ = true;
  if (std::find(changedTextures_.begin(), changedTextures_.end(), id) == changedTextures_.end())
    changedTextures_.push_back(id);
  // Draws recorded before the change show the texture as it was: they go out first.
  if (deferred_ && !flushed_ && frame_.uses(id)) flushFrame();
}

std::uint32_t SdlRenderDevice::createTexture(int w, int h, FilterMode filter) {
  changed_ = true;
  // On the software renderer, textured geometry is drawn here from the texture's own pixels,
  // which a streaming texture lends (that renderer keeps them in memory either way).
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                     software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) {
    Log::error(std::string("Cannot create a device texture: ") + SDL_GetError());
    return 0;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, filter == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  const std::uint32_t id = nextId_++;
  textures_[id] = {t, w, h};
  return id;
}

void SdlRenderDevice::destroyTexture(std::uint32_t id) {
  auto it = textures_.find(id);
  if (it == textures_.end()) return;
  textureChanging(id);
  SDL_DestroyTexture(it->second.texture);
  textures_.erase(it);
}

void SdlRenderDevice::setTextureFilter(std::uint32_t id, FilterMode filter) {
  auto it = textures_.find(id);
  if (it == textures_.end()) return;
  textureChanging(id);
  SDL_SetTextureScaleMode(it->second.texture, filter == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
}

void SdlRenderDevice::updateTexture(std::uint32_t id, RectI rect, const std::uint8_t* pixels, int pitch) {
  auto it = textures_.find(id);
  if (it == textures_.end()) return;
  textureChanging(id);
  // Rows are stored bottom row first on the device too, so the rectangle needs no flip. Only the
  // rectangle goes up: never lock and unlock (GLES2 re-uploads the whole texture on unlock).
  const SDL_Rect r{rect.x, rect.y, rect.w, rect.h};
  if (SDL_UpdateTexture(it->second.texture, &r, pixels, pitch) != 0)
    Log::error(std::string("Texture update failed: ") + SDL_GetError());
}

void SdlRenderDevice::clear(Color32 c) {
  if (deferred_) {
    frame_.reset(c, outputSize());
    flushed_ = false;
    return;
  }
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
}

void SdlRenderDevice::drawGeometry(std::uint32_t texture, const DeviceVertex* vertices, int vertexCount,
                                   const int* indices, int indexCount) {
  if (deferred_ && vertexCount > 0 && indexCount > 0) {
    frame_.add(texture, vertices, vertexCount, indices, indexCount);
    if (flushed_) drawNow(texture, vertices, vertexCount, indices, indexCount);
    return;
  }
  drawNow(texture, vertices, vertexCount, indices, indexCount);
}

void SdlRenderDevice::drawNow(std::uint32_t texture, const DeviceVertex* vertices, int vertexCount, const int* indices,
                              int indexCount) {
  if (!texture) {
    SDL_RenderGeometry(renderer_, nullptr, reinterpret_cast<const SDL_Vertex*>(vertices), vertexCount, indices, indexCount);
    return;
  }
  auto it = textures_.find(texture);
  if (it == textures_.end()) return;
  const DeviceTexture& t = it->second;
  // On the software renderer, textured geometry is drawn here, as SDL draws it but with
  // triangles of any size whole (SDL's filler overflows on large ones: see SoftwareGeometry.h).
  if (target_ || (software_ && window_)) {
    SDL_RenderFlush(renderer_);  // what SDL holds goes under this draw (and a window's surface is current)
    if (SDL_Surface* surface = softwareSurface()) {
      drawSoftware(surface, t, vertices, vertexCount, indices, indexCount);
      return;
    }
  }
  if (software_ && fitToSoftwareRasterizer(vertices, vertexCount, indices, indexCount, outputSize(), t.w, t.h,
                                           cutVertices_, cutIndices_)) {
    // One call per piece: SDL would read some pairs of pieces as rectangles.
    const auto* cut = reinterpret_cast<const SDL_Vertex*>(cutVertices_.data());
    const int cutCount = static_cast<int>(cutVertices_.size());
    for (size_t i = 0; i + 2 < cutIndices_.size(); i += 3)
      SDL_RenderGeometry(renderer_, t.texture, cut, cutCount, cutIndices_.data() + i, 3);
    return;
  }
  SDL_RenderGeometry(renderer_, t.texture, reinterpret_cast<const SDL_Vertex*>(vertices), vertexCount, indices,
                     indexCount);
}

namespace {

/// A float pixel or texel position as the software renderer truncates it, kept inside int.
int truncated(float v) { return static_cast<int>(std::clamp(v, -1.0e9f, 1.0e9f)); }

bool sameColor(const DeviceVertex& a, const DeviceVertex& b) { return a.color == b.color; }

/// Whether two rectangles (float, SDL's rules: an empty one meets nothing) overlap.
bool overlaps(float x, float y, float w, float h, float W, float H) {
  if (!(w > 0.0f) || !(h > 0.0f)) return false;
  const float x0 = std::max(x, 0.0f), x1 = std::min(x + w, W);
  const float y0 = std::max(y, 0.0f), y1 = std::min(y + h, H);
  return x1 > x0 && y1 > y0;
}

/// Whether triangle `k` and the one before it, `prev`, sharing an edge, make an axis-aligned
/// rectangle of one colour, as the software renderer reads a pair; `a` and `b` are then its
/// top-left and bottom-right corners.
bool asRectangle(const DeviceVertex* vertices, const int prev[3], const int k[3], int& a, int& b) {
  int shared = 0;
  for (int i = 0; i < 3; ++i) shared += (prev[i] == k[0] || prev[i] == k[1] || prev[i] == k[2]);
  if (shared != 2) return false;
  const DeviceVertex &v0 = vertices[k[0]], &v1 = vertices[k[1]], &v2 = vertices[k[2]];
  if (v0.x <= v1.x && v0.y <= v1.y)
    a = (v0.x <= v2.x && v0.y <= v2.y) ? k[0] : k[2];
  else
    a = (v1.x <= v2.x && v1.y <= v2.y) ? k[1] : k[2];
  if (v0.x >= v1.x && v0.y >= v1.y)
    b = (v0.x >= v2.x && v0.y >= v2.y) ? k[0] : k[2];
  else
    b = (v1.x >= v2.x && v1.y >= v2.y) ? k[1] : k[2];
  // The corner of each triangle that is neither of those two.
  auto third = [&](const int* t) { return (t[0] != a && t[0] != b) ? t[0] : (t[1] != a && t[1] != b) ? t[1] : t[2]; };
  const DeviceVertex &p = vertices[a], &q = vertices[b], &c = vertices[third(k)], &c2 = vertices[third(prev)];
  auto corner = [&](const DeviceVertex& v) { return (p.x == v.x && q.y == v.y) || (p.y == v.y && q.x == v.x); };
  return corner(c) && corner(c2) && sameColor(p, q) && sameColor(p, c) && sameColor(p, c2);
}

}  // namespace

SDL_Surface* SdlRenderDevice::softwareSurface() const {
  if (target_) return target_;
  SDL_Surface* s = SDL_GetWindowSurface(window_);
  if (!s || s->format->BytesPerPixel != 4 || SDL_MUSTLOCK(s) || s->format->Gmask != 0xff00u) return nullptr;
  const bool rgba = s->format->Rmask == 0xffu && s->format->Bmask == 0xff0000u;
  const bool bgra = s->format->Rmask == 0xff0000u && s->format->Bmask == 0xffu;
  return rgba || bgra ? s : nullptr;
}

void SdlRenderDevice::drawSoftware(SDL_Surface* surface, const DeviceTexture& t, const DeviceVertex* vertices,
                                   int vertexCount, const int* indices, int indexCount) {
  // What SDL refuses to draw is not drawn here either: a count not a multiple of three, fewer
  // than three vertices, a texture coordinate outside 0..1 (or none), an index out of range.
  const int count = indices ? indexCount : vertexCount;
  if (count % 3 != 0 || vertexCount < 3) return;
  for (int i = 0; i < vertexCount; ++i) {
    const DeviceVertex& v = vertices[i];
    if (!(v.u >= 0.0f && v.u <= 1.0f && v.v >= 0.0f && v.v <= 1.0f)) return;
  }
  for (int i = 0; indices && i < indexCount; ++i)
    if (indices[i] < 0 || indices[i] >= vertexCount) return;

  void* texels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(t.texture, nullptr, &texels, &pitch) != 0) {
    Log::error(std::string("Cannot read a device texture: ") + SDL_GetError());
    return;
  }
  SDL_ScaleMode scale = SDL_ScaleModeNearest;
  SDL_GetTextureScaleMode(t.texture, &scale);
  const RasterImage target{static_cast<std::uint8_t*>(surface->pixels), surface->w, surface->h, surface->pitch,
                           surface->format->Rmask == 0xff0000u};
  const RasterImage texture{static_cast<std::uint8_t*>(texels), t.w, t.h, pitch};

  // Without indices, a vertex equal to one of the previous triangle's counts as that one.
  auto sameVertex = [&](int a, int b) {
    const DeviceVertex &p = vertices[a], &q = vertices[b];
    return p.x == q.x && p.y == q.y && p.u == q.u && p.v == q.v && p.color == q.color;
  };
  int prev[3] = {-1, -1, -1};
  auto indexAt = [&](int i) {
    if (indices) return indices[i];
    if (prev[0] == -1) return i;
    for (int k : prev)
      if (sameVertex(k, i)) return k;
    return i;
  };
  auto triangle = [&](const int* k) {
    rasterTexturedTriangle(target, texture, vertices[k[0]], vertices[k[1]], vertices[k[2]]);
  };

  // Two triangles sharing an edge that make an axis-aligned rectangle of one colour are copied
  // as a rectangle; everything else is filled triangle by triangle.
  for (int i = 0; i + 2 < count; i += 3) {
    const int k[3] = {indexAt(i), indexAt(i + 1), indexAt(i + 2)};
    if (prev[0] == -1) {
      std::copy(k, k + 3, prev);
      continue;
    }
    int A = -1, B = -1;
    if (!asRectangle(vertices, prev, k, A, B)) {
      triangle(prev);
      std::copy(k, k + 3, prev);
      continue;
    }
    prev[0] = -1;
    const DeviceVertex &a = vertices[A], &b = vertices[B];
    const Color32 color = vertices[k[0]].color;
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) continue;
    int sx = truncated(a.u * static_cast<float>(t.w)), sy = truncated(a.v * static_cast<float>(t.h));
    int sw = truncated(b.u * static_cast<float>(t.w) - static_cast<float>(sx));
    int sh = truncated(b.v * static_cast<float>(t.h) - static_cast<float>(sy));
    const float dx = a.x, dy = a.y, dw = b.x - a.x, dh = b.y - a.y;
    if (sw == 0 || sh == 0) {
      // No texels between the corners: SDL fills the rectangle with the colour instead.
      if (dw != 0.0f && dh != 0.0f) {
        const SDL_FRect r{dx, dy, dw, dh};
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(renderer_, &r);
        SDL_RenderFlush(renderer_);
      }
      continue;
    }
    RasterCopy copy;
    copy.flipX = sw < 0;
    copy.flipY = sh < 0;
    if (copy.flipX) sw = -sw, sx -= sw;
    if (copy.flipY) sh = -sh, sy -= sh;
    // The texel rectangle, cut to the texture.
    const int cx0 = std::max(sx, 0), cy0 = std::max(sy, 0);
    const int cx1 = std::min(sx + sw, t.w), cy1 = std::min(sy + sh, t.h);
    if (cx1 <= cx0 || cy1 <= cy0) continue;
    copy.srcX = cx0, copy.srcY = cy0, copy.srcW = cx1 - cx0, copy.srcH = cy1 - cy0;
    copy.dstX = truncated(dx), copy.dstY = truncated(dy), copy.dstW = truncated(dw), copy.dstH = truncated(dh);
    copy.linear = scale != SDL_ScaleModeNearest;
    copy.modulate = color;
    const bool modulated = (color.r & color.g & color.b) != 255 || color.a != 255;
    const bool scaled = copy.srcW != copy.dstW || copy.srcH != copy.dstH;
    if (!copy.flipX && !copy.flipY) {
      // A plain copy: left out unless it meets the picture; scaled inside the picture with
      // nearest texels, it blends by division like a modulated one.
      if (!overlaps(dx, dy, dw, dh, static_cast<float>(target.w), static_cast<float>(target.h))) continue;
      const bool inside = copy.dstX >= 0 && copy.dstY >= 0 && copy.dstX + copy.dstW <= target.w &&
                          copy.dstY + copy.dstH <= target.h;
      copy.blend = (modulated || (scaled && inside && !copy.linear)) ? CopyBlend::Divide : CopyBlend::Shift;
    } else {
      // A mirrored copy goes through a scaled picture of another channel order unless it is the
      // whole texture at its own size.
      const bool whole = copy.srcX == 0 && copy.srcY == 0 && copy.srcW == t.w && copy.srcH == t.h && !scaled;
      copy.blend = modulated ? CopyBlend::Divide : whole ? CopyBlend::Shift : CopyBlend::Packed;
    }
    rasterCopy(target, texture, copy);
  }
  if (prev[0] != -1) triangle(prev);
  SDL_UnlockTexture(t.texture);
}

void SdlRenderDevice::present() {
  lastSkipped_ = false;
  if (deferred_) {
    if (!flushed_ && !changed_ && !invalid_ && frame_.sameAs(shown_)) {
      lastSkipped_ = true;
      lastRedrawn_ = 0;
      ++skipped_;
      return;
    }
    drawChanges();
    std::swap(frame_, shown_);
    changedTextures_.clear();
    changed_ = invalid_ = false;
    if (canvas_) {
      // The window's own picture is undefined after each present: the kept one is copied whole.
      SDL_SetRenderTarget(renderer_, nullptr);
      SDL_RenderCopy(renderer_, canvas_, nullptr, nullptr);
    }
  }
  SDL_RenderPresent(renderer_);
}

bool SdlRenderDevice::readPixels(RectI rect, std::vector<std::uint8_t>& out) {
  if (deferred_) flushFrame();
  if (canvas_) SDL_SetRenderTarget(renderer_, canvas_);  // the picture lives there
  const Vec2i size = outputSize();
  const int x0 = std::max(0, rect.x), y0 = std::max(0, rect.y);
  const int x1 = std::min(size.x, rect.x + rect.w), y1 = std::min(size.y, rect.y + rect.h);
  if (x1 <= x0 || y1 <= y0) return false;
  const int w = x1 - x0, h = y1 - y0;
  // The rows as SDL gives them, in storage kept from one read to the next (a photo a loop).
  std::vector<std::uint8_t>& topDown = readBack_;
  topDown.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  const SDL_Rect r{x0, size.y - y1, w, h};  // SDL counts rows from the top
  if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, topDown.data(), w * 4) != 0) {
    Log::error(std::string("Reading pixels failed: ") + SDL_GetError());
    return false;
  }
  out.resize(topDown.size());
  const size_t row = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y) std::memcpy(out.data() + static_cast<size_t>(y) * row, topDown.data() + static_cast<size_t>(h - 1 - y) * row, row);
  return true;
}

}  // namespace engine
