// What a platform's drawing back end provides: textures, coloured textured triangles, clear,
// present and reading the picture back. Device coordinates are pixels with the origin at the
// top-left; texture rows are stored as the engine keeps them (bottom row first), so a texture
// coordinate v addresses row v * height directly.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class FilterMode;

/// One vertex of device geometry (laid out like SDL_Vertex).
struct DeviceVertex {
  float x = 0, y = 0;  ///< device pixels, top-left origin
  Color32 color{255, 255, 255, 255};
  float u = 0, v = 0;
};

class RenderDevice {
 public:
  RenderDevice();
  virtual ~RenderDevice();
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

  /// Unique per device instance over the run; textures use it to know where their handle lives.
  std::uint64_t serial() const { return serial_; }
  /// The live device with this serial (nullptr once it is gone).
  static RenderDevice* find(std::uint64_t serial);

  /// Output size in pixels.
  virtual Vec2i outputSize() const = 0;

  /// A w x h RGBA8 texture with alpha blending (0 on failure).
  virtual std::uint32_t createTexture(int w, int h, FilterMode filter) = 0;
  virtual void destroyTexture(std::uint32_t id) = 0;
  virtual void setTextureFilter(std::uint32_t id, FilterMode filter) = 0;
  /// Updates a rectangle (texel coordinates in stored row order) from rows `pitch` bytes apart.
  virtual void updateTexture(std::uint32_t id, RectI rect, const std::uint8_t* pixels, int pitch) = 0;

  virtual void clear(Color32 c) = 0;
  /// Alpha-blended triangles; texture 0 draws vertex colours only.
  virtual void drawGeometry(std::uint32_t texture, const DeviceVertex* vertices, int vertexCount, const int* indices,
                            int indexCount) = 0;
  virtual void present() = 0;
  /// The current picture (rect in device pixels, bottom-left origin), tightly packed RGBA8 with the
  /// bottom row first. False when the device cannot read back.
  virtual bool readPixels(RectI rect, std::vector<std::uint8_t>& rgbaBottomUp) = 0;

 private:
  std::uint64_t serial_;
};

}  // namespace engine
