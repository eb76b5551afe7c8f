// The render device on an SDL_Renderer: a window's renderer, or the software renderer drawing
// into an RGBA surface (offscreen, no display needed, deterministic).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderDevice.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class SdlRenderDevice : public RenderDevice {
 public:
  /// A renderer for a window: accelerated with vsync, the software one as a fallback.
  static std::unique_ptr<SdlRenderDevice> forWindow(SDL_Window* window, std::string& error);
  /// The software renderer on a w x h RGBA surface.
  static std::unique_ptr<SdlRenderDevice> offscreen(int w, int h, std::string& error);
  /// Whether present waits for the display's refresh (as the renderer reports it).
  bool vsync() const { return vsync_; }
  /// A window's device keeps each frame's drawing until present and leaves out a frame that is
  /// the same as the one on screen (same clear, geometry, textures and size): a still picture
  /// costs no drawing. invalidate() asks for the next frame to be drawn anyway (the window was
  /// uncovered or shown again).
  void invalidate() { invalid_ = true; }
  /// Whether the last present() left an unchanged frame out.
  bool lastPresentSkipped() const { return lastSkipped_; }
  long presentsSkipped() const { return skipped_; }
  ~SdlRenderDevice() override;

  Vec2i outputSize() const override;
  std::uint32_t createTexture(int w, int h, FilterMode filter) override;
  void destroyTexture(std::uint32_t id) override;
  void setTextureFilter(std::uint32_t id, FilterMode filter) override;
  void updateTexture(std::uint32_t id, RectI rect, const std::uint8_t* pixels, int pitch) override;
  void clear(Color32 c) override;
  void drawGeometry(std::uint32_t texture, const DeviceVertex* vertices, int vertexCount, const int* indices,
                    int indexCount) override;
  void present() override;
  bool readPixels(RectI rect, std::vector<std::uint8_t>& rgbaBottomUp) override;

  SDL_Renderer* sdlRenderer() const { return renderer_; }
  int textureCount() const { return static_cast<int>(textures_.size()); }

 private:
  SdlRenderDevice(SDL_Renderer* r, SDL_Surface* target);
  struct DeviceTexture {
    SDL_Texture* texture;
    int w, h;
  };
  // One frame's drawing, as given.
  struct Frame {
    Color32 clear{0, 0, 0, 255};
    Vec2i size;
    std::vector<DeviceVertex> vertices;
    std::vector<int> indices;
    struct Draw {
      std::uint32_t texture;
      int firstVertex, vertexCount, firstIndex, indexCount;
    };
    std::vector<Draw> draws;
    bool sameAs(const Frame& o) const;
  };
  void drawNow(std::uint32_t texture, const DeviceVertex* vertices, int vertexCount, const int* indices, int indexCount);
  /// The software renderer's picture when this device can draw into it itself: the offscreen
  /// surface, or a window's surface of four bytes a pixel, red or blue first.
  SDL_Surface* softwareSurface() const;
  /// Draws a textured draw straight into the software renderer's picture.
  void drawSoftware(SDL_Surface* surface, const DeviceTexture& t, const DeviceVertex* vertices, int vertexCount,
                    const int* indices, int indexCount);
  /// Draws what the current frame holds so far; later draws of the frame go straight through.
  void flushFrame();
  /// A texture is about to change: a frame that already uses textures is drawn first.
  void textureChanging();

  SDL_Renderer* renderer_;
  SDL_Surface* target_;  // offscreen only
  SDL_Window* window_ = nullptr;  // a window's device only
  bool deferred_ = false;  // window devices keep the frame until present
  Frame frame_, shown_;
  bool flushed_ = false;   // the current frame has gone to SDL (it will be presented)
  bool changed_ = true;    // textures changed since the frame on screen
  bool invalid_ = true;
  bool lastSkipped_ = false;
  long skipped_ = 0;
  bool vsync_ = false;
  bool software_ = false;  // SDL's software rasteriser: large textured triangles are cut first
  std::unordered_map<std::uint32_t, DeviceTexture> textures_;
  std::uint32_t nextId_ = 1;
  std::vector<DeviceVertex> cutVertices_;  // reused by drawGeometry
  std::vector<int> cutIndices_;
};

}  // namespace engine
