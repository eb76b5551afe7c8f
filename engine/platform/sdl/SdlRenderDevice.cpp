#include "engine/platform/sdl/SdlRenderDevice.h"

#include <SDL2/SDL.h>

#include <cstddef>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/sdl/SoftwareGeometry.h"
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
  for (auto& [id, t] : textures_) SDL_DestroyTexture(t.texture);
  SDL_DestroyRenderer(renderer_);
  if (target_) SDL_FreeSurface(target_);
}

Vec2i SdlRenderDevice::outputSize() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {w, h};
}

bool SdlRenderDevice::Frame::sameAs(const Frame& o) const {
  if (!(clear == o.clear) || !(size == o.size) || draws.size() != o.draws.size() ||
      vertices.size() != o.vertices.size() || indices != o.indices)
    return false;
  for (size_t i = 0; i < draws.size(); ++i) {
    const Draw &a = draws[i], &b = o.draws[i];
    if (a.texture != b.texture || a.firstVertex != b.firstVertex || a.vertexCount != b.vertexCount ||
        a.firstIndex != b.firstIndex || a.indexCount != b.indexCount)
      return false;
  }
  return vertices.empty() || std::memcmp(vertices.data(), o.vertices.data(), vertices.size() * sizeof(DeviceVertex)) == 0;
}

void SdlRenderDevice::flushFrame() {
  if (flushed_) return;
  flushed_ = true;
  SDL_SetRenderDrawColor(renderer_, frame_.clear.r, frame_.clear.g, frame_.clear.b, frame_.clear.a);
  SDL_RenderClear(renderer_);
  for (const Frame::Draw& d : frame_.draws)
    drawNow(d.texture, frame_.vertices.data() + d.firstVertex, d.vertexCount, frame_.indices.data() + d.firstIndex,
            d.indexCount);
}

void SdlRenderDevice::textureChanging() {
  changed_ = true;
  if (deferred_ && !frame_.draws.empty()) flushFrame();
}

std::uint32_t SdlRenderDevice::createTexture(int w, int h, FilterMode filter) {
  changed_ = true;
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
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
  textureChanging();
  SDL_DestroyTexture(it->second.texture);
  textures_.erase(it);
}

void SdlRenderDevice::setTextureFilter(std::uint32_t id, FilterMode filter) {
  auto it = textures_.find(id);
  if (it == textures_.end()) return;
  textureChanging();
  SDL_SetTextureScaleMode(it->second.texture, filter == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
}

void SdlRenderDevice::updateTexture(std::uint32_t id, RectI rect, const std::uint8_t* pixels, int pitch) {
  auto it = textures_.find(id);
  if (it == textures_.end()) return;
  textureChanging();
  // Rows are stored bottom row first on the device too, so the rectangle needs no flip. Only the
  // rectangle goes up: never lock and unlock (GLES2 re-uploads the whole texture on unlock).
  const SDL_Rect r{rect.x, rect.y, rect.w, rect.h};
  if (SDL_UpdateTexture(it->second.texture, &r, pixels, pitch) != 0)
    Log::error(std::string("Texture update failed: ") + SDL_GetError());
}

void SdlRenderDevice::clear(Color32 c) {
  if (deferred_) {
    frame_.clear = c;
    frame_.size = outputSize();
    frame_.vertices.clear();
    frame_.indices.clear();
    frame_.draws.clear();
    flushed_ = false;
    return;
  }
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
}

void SdlRenderDevice::drawGeometry(std::uint32_t texture, const DeviceVertex* vertices, int vertexCount,
                                   const int* indices, int indexCount) {
  if (deferred_ && vertexCount > 0 && indexCount > 0) {
    frame_.draws.push_back({texture, static_cast<int>(frame_.vertices.size()), vertexCount,
                            static_cast<int>(frame_.indices.size()), indexCount});
    frame_.vertices.insert(frame_.vertices.end(), vertices, vertices + vertexCount);
    frame_.indices.insert(frame_.indices.end(), indices, indices + indexCount);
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
  // The software filler overflows on large textured triangles (see SoftwareGeometry.h).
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

void SdlRenderDevice::present() {
  lastSkipped_ = false;
  if (deferred_) {
    if (!flushed_ && !changed_ && !invalid_ && frame_.sameAs(shown_)) {
      lastSkipped_ = true;
      ++skipped_;
      return;
    }
    flushFrame();
    std::swap(frame_, shown_);
    changed_ = invalid_ = false;
  }
  SDL_RenderPresent(renderer_);
}

bool SdlRenderDevice::readPixels(RectI rect, std::vector<std::uint8_t>& out) {
  if (deferred_) flushFrame();
  const Vec2i size = outputSize();
  const int x0 = std::max(0, rect.x), y0 = std::max(0, rect.y);
  const int x1 = std::min(size.x, rect.x + rect.w), y1 = std::min(size.y, rect.y + rect.h);
  if (x1 <= x0 || y1 <= y0) return false;
  const int w = x1 - x0, h = y1 - y0;
  std::vector<std::uint8_t> topDown(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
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
