/*
 * Turns the platform's screen size into the canvas scale, and finds an object's nearest or
 * outermost canvas by climbing its parents.
 */
#include "engine/ui/UiCanvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

ENGINE_COMPONENT(UiCanvas, Behaviour)

Vec2 UiCanvas::screenSize() const {
  if (attached())
    if (Platform* p = world().platform()) {
      Vec2i s = p->screenSize();
      if (s.x > 0 && s.y > 0) return {static_cast<float>(s.x), static_cast<float>(s.y)};
    }
  // Unattached, without a platform or with an empty screen, this keeps the ratios and logarithms
  // in scaleFactor() on positive sizes.
  return {1280, 720};
}

float UiCanvas::scaleFactor() const {
  const Vec2 s = screenSize();
  Vec2 ref = referenceResolution;
  if (ref.x <= 0 || ref.y <= 0) return 1;
  if (turnReferenceInPortrait && s.y > s.x && ref.x > ref.y) ref = {ref.y, ref.x};
  const float sw = s.x / ref.x, sh = s.y / ref.y;
  if (screenMatchMode == Expand) return std::min(sw, sh);
  if (screenMatchMode == Shrink) return std::max(sw, sh);
  const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Blending logarithms balances opposite ratios: 2 and 0.5 at match 0.5 give 1, where a plain
  // average gives 1.25.
  const float lw = std::log(s.x / ref.x), lh = std::log(s.y / ref.y);
  return std::exp(lw + (lh - lw) * m);
}

UiCanvas* UiCanvas::of(const Object& o) {
  for (const Object* p = &o; p; p = p->parent())
    if (auto* c = p->getComponent<UiCanvas>()) return c;
  return nullptr;
}

UiCanvas* UiCanvas::rootOf(const Object& o) {
  UiCanvas* found = nullptr;
  // Climbs past each canvas it finds, so the last one kept is the outermost.
  for (const Object* p = &o; p; p = p->parent())
    if (auto* c = p->getComponent<UiCanvas>()) found = c;
  return found;
}

// The request alone matters: UiSystem's constructor hooks canvas drawing into the Renderer.
void UiCanvas::onEnable() { world().service<UiSystem>(); }

}  // namespace engine
