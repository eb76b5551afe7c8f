// The UI module's per-world service: draws canvases through the Renderer (overlay canvases as a
// screen pass, world-space canvases among the world's items) and walks UI elements in drawing
// order for hit tests. Created by the first enabled UiCanvas or EventSystem.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/World.h"

namespace engine {

class UiCanvas;
class Renderer;
class Texture;

class UiSystem : public Service {
 public:
  explicit UiSystem(World& world);

  /// Root canvases on active objects: overlay ones by sortingOrder, after the world-space ones.
  std::vector<UiCanvas*> canvases() const;
  /// Every active object under a root canvas, in drawing order (parents before children,
  /// siblings in child order; later ones on top).
  void forEachElement(const std::function<void(Object&, UiCanvas&)>& fn) const;

 private:
  void canvasesInto(std::vector<UiCanvas*>& out) const;
  void drawOverlay();
  void collectWorld(std::vector<struct DrawItem>& out);
  // Rasterises, side by side on the art threads, the pictures that the canvases of `list` (those
  // of `mode`) are about to draw for the first time.
  void decodeFirstDrawn(const std::vector<UiCanvas*>& list, unsigned mode);
  World& world_;
  Registration overlay_, provider_;
  mutable std::vector<UiCanvas*> scratch_;  // the canvases of the current walk (storage kept)
  mutable bool walking_ = false;
  std::vector<std::shared_ptr<Texture>> undecoded_;  // storage kept
};

/// On-screen quad of a UI object (bottom-left, bottom-right, top-right, top-left; screen pixels)
/// and its rectangle. False when it is under no canvas or no camera shows a world-space canvas.
/// Anchors and pivots are applied (see UiRect).
bool uiScreenQuad(const Object& o, Vec2 out[4]);
/// World corners of a UI object on a world-space canvas (same order). False otherwise.
bool uiWorldQuad(const Object& o, Vec3 out[4]);

}  // namespace engine
