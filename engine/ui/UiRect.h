// Size and pivot of a UI element in canvas units; its position is the object's position
// relative to its canvas.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace engine {

class UiCanvas;

class UiRect : public Behaviour {
 public:
  Vec2 size{100, 100};
  /// 0..1 of the size, (0.5, 0.5) = centre on the position.
  Vec2 pivot{0.5f, 0.5f};

  /// On-screen rectangle in pixels, bottom-left origin (for a world-space canvas: the screen
  /// box of its projected corners). Empty at the origin when the object is under no canvas.
  Rect screenRect() const;
  /// World corners (bottom-left, bottom-right, top-right, top-left) for a world-space canvas.
  bool worldCorners(Vec3 out[4]) const;

  ENGINE_CLONEABLE(UiRect)
  static void reflect(Fields<UiRect>& f) { f.field("size", &UiRect::size).field("pivot", &UiRect::pivot); }
};

}  // namespace engine
