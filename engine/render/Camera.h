// Orthographic camera looking toward +z. The view is 2 * orthographicSize world units high and
// aspect() times that wide, centred on the camera's x, y. Screen points are pixels of the
// drawable with the origin at the bottom-left (y up), as in engine::Input; their z is the
// distance along +z from the camera plane. The camera's rotation is not used.
//
// minimumHalfWidth (world units, 0 = off) keeps the scene's width in view on narrow screens: when
// orthographicSize would show less than that on each side (a square or portrait window), the
// view grows until it does, showing more above and below instead of cutting the sides.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/render/Ray.h"

namespace engine {

class Camera : public Behaviour {
 public:
  float orthographicSize = 5;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  bool clearBackground = true;
  float minimumHalfWidth = 0;

  /// Half the view height actually shown: orthographicSize, grown for minimumHalfWidth.
  float viewSize() const;

  /// Screen pixels -> world; the result's z is the camera's z plus screenPx.z.
  Vec3 screenToWorldPoint(Vec3 screenPx) const;
  /// World -> screen pixels; z is the world point's distance in front of the camera.
  Vec3 worldToScreenPoint(Vec3 world) const;
  /// Starts on the camera plane under the screen point and points along +z.
  Ray screenPointToRay(Vec2 screenPx) const;
  /// Width / height of the screen.
  float aspect() const;
  /// Pixels of the drawable (the platform's screen size; 1280x720 without a platform).
  Vec2 pixelSize() const;

  /// The first active and enabled camera on an object tagged "MainCamera" (nullptr if none).
  static Camera* main(World& world);

  void onEnable() override;

  static void reflect(Fields<Camera>& f) {
    f.field("orthographicSize", &Camera::orthographicSize)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("clearBackground", &Camera::clearBackground)
        .field("minimumHalfWidth", &Camera::minimumHalfWidth);
  }
};

}  // namespace engine
