// Layout of a UI element in canvas units: where it sits in its parent's rectangle and how big it
// is. The anchors pick a box inside the parent's rectangle (0..1 of it, per axis): equal anchors
// pin the element to one point of the parent (a corner, an edge's middle, the centre), different
// ones stretch it with the parent. `size` is added to the anchor box's size (so with equal
// anchors it is the element's own size; with anchors 0 and 1 a size of -40 leaves a margin of 20
// on each side). The pivot (0..1 of the element) sits at the point of the anchor box that the
// pivot names, moved by the object's local position: the position is the offset from the anchor.
//
// The defaults (anchors at the centre, pivot at the centre) place an element exactly where its
// local position says, from its parent's centre, as scenes without anchors always did.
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
  /// Lower-left and upper-right anchors, 0..1 of the parent's rectangle.
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  /// Anchors to the screen's safe area (away from notches and rounded corners) instead of the
  /// parent's rectangle. For elements directly under an overlay canvas.
  bool safeArea = false;

  /// On-screen rectangle in pixels, bottom-left origin (for a world-space canvas: the screen
  /// box of its projected corners). Empty at the origin when the object is under no canvas.
  Rect screenRect() const;
  /// World corners (bottom-left, bottom-right, top-right, top-left) for a world-space canvas.
  bool worldCorners(Vec3 out[4]) const;

  ENGINE_CLONEABLE(UiRect)
  static void reflect(Fields<UiRect>& f) {
    f.field("size", &UiRect::size)
        .field("pivot", &UiRect::pivot)
        .field("anchorMin", &UiRect::anchorMin)
        .field("anchorMax", &UiRect::anchorMax)
        .field("safeArea", &UiRect::safeArea);
  }
};

}  // namespace engine
