/*
 * Converts between screen pixels and world units for an orthographic view, and finds the camera a
 * world is drawn through. Both point conversions rest on pixelSize and viewSize and use one scale
 * for x and y, taken from the screen height, so each undoes the other.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"

namespace engine {

ENGINE_COMPONENT(Camera, Behaviour)

namespace {
// A zero or negative size would divide by zero in worldToScreenPoint.
float safeSize(float s) { return s > 1e-4f ? s : 1e-4f; }
}  // namespace

Vec2 Camera::pixelSize() const {
  if (attached())
    if (Platform* p = world().platform()) {
      Vec2i s = p->screenSize();
      if (s.x > 0 && s.y > 0) return {static_cast<float>(s.x), static_cast<float>(s.y)};
    }
  return {1280, 720};
}

float Camera::aspect() const {
  Vec2 s = pixelSize();
  return s.x / s.y;
}

float Camera::viewSize() const {
  const float size = safeSize(orthographicSize);
  const float a = aspect();
  if (!(minimumHalfWidth > 0) || !(a > 0)) return size;
  // A 600x1200 screen has aspect 0.5, so size 5 with minimumHalfWidth 4 gives max(5, 4 / 0.5) = 8.
  return std::max(size, minimumHalfWidth / a);
}

Vec3 Camera::screenToWorldPoint(Vec3 sp) const {
  const Vec2 px = pixelSize();
  // On a screen 720 pixels high with a view size of 5, one pixel covers 10 / 720, about 0.0139
  // units.
  const float unitsPerPixel = 2 * safeSize(viewSize()) / px.y;
  const Vec3 c = attached() ? transform().position() : Vec3{};
  return {c.x + (sp.x - px.x * 0.5f) * unitsPerPixel, c.y + (sp.y - px.y * 0.5f) * unitsPerPixel, c.z + sp.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 w) const {
  const Vec2 px = pixelSize();
  const float pixelsPerUnit = px.y / (2 * safeSize(viewSize()));
  const Vec3 c = attached() ? transform().position() : Vec3{};
  return {(w.x - c.x) * pixelsPerUnit + px.x * 0.5f, (w.y - c.y) * pixelsPerUnit + px.y * 0.5f, w.z - c.z};
}

Ray Camera::screenPointToRay(Vec2 sp) const { return Ray{screenToWorldPoint({sp.x, sp.y, 0}), {0, 0, 1}}; }

Camera* Camera::main(World& world) {
  Camera* found = nullptr;
  world.forEachObject([&found](Object& o) {
    if (found || o.destroyRequested() || o.tag != "MainCamera" || !o.activeInHierarchy()) return;
    Camera* first = o.getComponent<Camera>();
    if (!first) return;
    if (first->enabled()) {
      found = first;
      return;
    }
    // getComponent gave a disabled camera, so the object's other components are searched for an
    // enabled one.
    for (const auto& c : o.components())
      if (auto* cam = dynamic_cast<Camera*>(c.get()); cam && cam->enabled()) {
        found = cam;
        return;
      }
  });
  return found;
}

// The Renderer's constructor registers the hooks that draw, so the service is requested as soon as
// a camera is enabled.
void Camera::onEnable() { world().service<Renderer>(); }

}  // namespace engine
