// The render device on an SDL_Renderer: a window's renderer, or the software renderer drawing
// into an RGBA surface (offscreen, no display needed, deterministic).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/sdl/RecordedFrame.h"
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
  /// Whether SDL's software rasteriser draws (no GPU renderer could be made).
  bool software() const { return software_; }
  /// A window's device keeps each frame's drawing until present and leaves out a frame that is
  /// the same as the one on screen (same clear, geometry, textures and size): a still picture
  /// costs no drawing. invalidate() asks for the next frame to be drawn anyway (the window was
  /// uncovered or shown again).
  void invalidate() { invalid_ = true; }
  /// Whether the last present() left an unchanged frame out.
  bool lastPresentSkipped() const { return lastSkipped_; }
  /// On an accelerated window the picture is kept in a texture of its own between frames, and
  /// a frame that differs from the one before in a few places is redrawn only there (see
  /// RecordedFrame.h); the software renderer and a device without such textures draw every
  /// frame whole. Pixels the last present redrew (the whole picture when it was drawn whole; 0
  /// when it was left out).
  long long lastRedrawnPixels() const { return lastRedrawn_; }
  /// Whether frames are redrawn only where they changed.
  bool redrawsChangesOnly() const { return canvas_ != nullptr; }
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
  void drawNow(std::uint32_t texture, const DeviceVertex* vertices, int vertexCount, const int* indices, int indexCount);
  /// The software renderer's picture when this device can draw into it itself: the offscreen
  /// surface, or a window's surface of four bytes a pixel, red or blue first.
  SDL_Surface* softwareSurface() const;
  /// Draws a textured draw straight into the software renderer's picture.
  void drawSoftware(SDL_Surface* surface, const DeviceTexture& t, const DeviceVertex* vertices, int vertexCount,
                    const int* indices, int indexCount);
  /// Draws what the current frame holds so far, whole; later draws of the frame go straight
  /// through.
  void flushFrame();
  /// Redraws the frame into the kept picture where it differs from the one shown (the whole of
  /// it when that cannot be told).
  void drawChanges();
  /// A texture is about to change: a frame that already uses it is drawn first.
  void textureChanging(std::uint32_t id);
  /// The texture the picture is kept in, at the output's size (false without one).
  bool ensureCanvas();

  SDL_Renderer* renderer_;
  SDL_Surface* target_;  // offscreen only
  SDL_Window* window_ = nullptr;  // a window's device only
  bool deferred_ = false;  // window devices keep the frame until present
  RecordedFrame frame_, shown_;
  SDL_Texture* canvas_ = nullptr;  // the kept picture (an accelerated window's device only)
  Vec2i canvasSize_;
  bool canvasTried_ = false;
  std::vector<std::uint32_t> changedTextures_;  // since the frame on screen was drawn
  std::vector<RectI> damage_;
  long long lastRedrawn_ = 0;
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
  std::vector<std::uint8_t> readBack_;     // reused by readPixels
  std::vector<int> cutIndices_;
};

}  // namespace engine
