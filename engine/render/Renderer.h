// The per-world drawing service. It hooks the frame's RenderWorld, RenderGui and Present slots
// and draws through the platform's RenderDevice; with no device it draws nothing, so worlds
// without a picture (most tests) run unchanged.
//
//   RenderWorld: clear to the main camera's colour, world items sorted by sorting layer,
//                sortingOrder and creation order, then the overlay passes (the UI).
//   RenderGui:   the GUI pass queue (Gui::drawTexture, filled by onGui), lower depth on top.
//   Present:     device present.
//
// A frame filter (setFrameFilter) lets a run skip drawing the frames nobody will look at: a
// headless run that only keeps its last picture draws just that one. A skipped frame runs every
// other stage as usual; only the device work (drawing, GUI pass drawing, present) is left out.
//
// Modules add world items (the UI's world-space canvases) with addWorldProvider and screen
// overlays with addOverlayPass. Drawing helpers take screen pixels with the bottom-left origin
// or world points projected by the frame's camera.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"

namespace engine {

class Camera;
class Renderer;

/// One world draw, sorted by (layer, order, seq).
struct DrawItem {
  int layer = 0;
  int order = 0;
  std::uint64_t seq = 0;
  const void* source = nullptr;
  void (*draw)(Renderer&, const void* source) = nullptr;
};

class Renderer : public Service {
 public:
  explicit Renderer(World& world);
  ~Renderer() override;

  /// The platform's device (nullptr: nothing is drawn).
  RenderDevice* device() const;
  /// The camera the current frame draws with (the main camera); nullptr outside a frame or
  /// when there is none.
  Camera* camera() const { return camera_; }
  /// Output size in pixels (the device's, else the platform's screen size).
  Vec2 screenSize() const;

  // --- Drawing helpers (valid during the render and GUI stages) -------------------------------
  /// Axis-aligned screen rectangle; uv is the texture rectangle in 0..1 (v up).
  void drawScreenRect(Rect screen, Texture* texture, Color color, Rect uv = {0, 0, 1, 1});
  /// Quad from four screen points (bottom-left, bottom-right, top-right, top-left) and their uvs.
  void drawScreenQuad(const Vec2 pts[4], const Vec2 uvs[4], Texture* texture, Color color);
  /// Quad from four world points through the frame's camera.
  void drawWorldQuad(const Vec3 pts[4], const Vec2 uvs[4], Texture* texture, Color color);
  /// Indexed triangles; points in world space, one colour per vertex.
  void drawWorldTriangles(const Vec3* pts, const Vec2* uvs, const Color32* colors, int count, const int* indices,
                          int indexCount, Texture* texture);
  /// World -> screen pixels (bottom-left origin) through the frame's camera.
  Vec2 worldToScreen(Vec3 p) const;

  // --- Extension points ---------------------------------------------------------------------
  using WorldProvider = std::function<void(std::vector<DrawItem>& out)>;
  /// Adds world items each frame until the returned Registration ends (the items are sorted
  /// by layer and order, so providers need no order of their own).
  [[nodiscard]] Registration addWorldProvider(WorldProvider p);
  /// Screen passes after the world, lower order first (equal orders in the order added), until
  /// the returned Registration ends.
  [[nodiscard]] Registration addOverlayPass(int order, std::function<void()> pass);
  /// Creation rank of an object (for DrawItem::seq, shifted left by 20 bits).
  std::uint64_t objectRank(const Object& o) const;

  void queueGui(Rect screen, AssetRef<Texture> texture, Color color, int depth);

  // --- Frame --------------------------------------------------------------------------------
  /// Draws world and overlays (the render stage). Public for tools that draw without a frame;
  /// `overlays` off draws the world alone (a picture of the scene without its controls).
  void renderWorld(bool overlays = true);
  void renderGui();
  void present();
  /// Reads the picture back (see RenderDevice::readPixels).
  bool readPixels(RectI rect, std::vector<std::uint8_t>& rgbaBottomUp) const;
  /// The whole picture, bottom row first (empty without a device).
  std::vector<std::uint8_t> readScreen() const;
  int drawCallsLastFrame() const { return drawCallsLast_; }
  /// Keeps a copy of each finished picture, read just before present (a window's back buffer
  /// is undefined after it): for screenshots at exit.
  void setKeepLastFrame(bool on) { keepLastFrame_ = on; }
  /// Asked at each frame's render stage whether that frame is drawn; unset (the default), every
  /// frame is. Explicit renderWorld() calls always draw.
  void setFrameFilter(std::function<bool()> drawThisFrame) { frameFilter_ = std::move(drawThisFrame); }
  /// Whether every frame is drawn (no frame filter is set).
  bool drawsEveryFrame() const { return !frameFilter_; }
  /// Whether the frame's stages drew the current (or last) frame.
  bool frameDrawn() const { return frameDrawn_; }
  /// Frames the filter skipped so far.
  long framesSkipped() const { return framesSkipped_; }
  /// The last kept picture (bottom row first) and its size; empty before the first frame.
  const std::vector<std::uint8_t>& lastFrame() const { return lastFrame_; }
  Vec2i lastFrameSize() const { return lastFrameSize_; }

 private:
  void submit(Texture* texture);
  DeviceVertex toDevice(Vec2 screen, Vec2 uv, Color32 c) const;

  World& world_;
  Registration hooks_[3];
  Camera* camera_ = nullptr;
  struct Provider {
    int id;
    WorldProvider fn;
  };
  std::vector<Provider> providers_;
  int nextExtensionId_ = 1;
  /// Expires with the renderer: registrations that outlive it do nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  struct Overlay {
    int id;
    int order;
    std::function<void()> pass;
  };
  std::vector<Overlay> overlays_;
  struct GuiItem {
    Rect rect;
    AssetRef<Texture> texture;
    Color color;
    int depth;
    size_t seq;
  };
  std::vector<GuiItem> gui_;
  std::vector<GuiItem> guiDrawing_;  // the frame's queue while it is drawn (storage kept)
  std::vector<DrawItem> items_;
  std::vector<DeviceVertex> verts_;
  std::vector<int> indices_;
  std::vector<const Object*> rankKeys_;  // sorted, with rankValues_ beside
  std::vector<std::uint64_t> rankValues_;
  float deviceHeight_ = 0;
  float scaleX_ = 1, scaleY_ = 1;
  int drawCalls_ = 0;
  int drawCallsLast_ = 0;
  bool keepLastFrame_ = false;
  std::function<bool()> frameFilter_;
  bool frameDrawn_ = false;
  long framesSkipped_ = 0;
  std::vector<std::uint8_t> lastFrame_;
  Vec2i lastFrameSize_;
};

}  // namespace engine
