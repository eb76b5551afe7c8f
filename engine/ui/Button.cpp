#include "engine/ui/Button.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"

namespace engine {

ENGINE_COMPONENT(Button, Behaviour)

void Button::click() { onClick.raise(); }

void Button::onCreate() {
  if (!targetGraphic) targetGraphic = getComponent<Image>();
}

void Button::onEnable() {
  inViewFor_ = 0;
  updateTint();
}

void Button::onDisable() {
  pressedBy_ = 0;
  inViewFor_ = 0;
  updateTint();
}

void Button::onFrame() {
  // Presses are routed before the behaviours' frames: a press in this frame was judged by what
  // the player saw up to the last one.
  if (guardSeconds > 0) inViewFor_ = inView() ? inViewFor_ + world().time().unscaledDeltaTime : 0;
  updateTint();
}

bool Button::inView() const {
  if (const Platform* p = world().platform(); p && !p->gameInView()) return false;
  Vec2 q[4];
  if (!uiScreenQuad(object(), q)) return false;
  const Vec2 centre{(q[0].x + q[1].x + q[2].x + q[3].x) / 4, (q[0].y + q[1].y + q[2].y + q[3].y) / 4};
  const Vec2i screen = world().platform() ? world().platform()->screenSize() : Vec2i{0, 0};
  if (centre.x < 0 || centre.y < 0 || centre.x >= screen.x || centre.y >= screen.y) return false;
  // The topmost press target there is this button (or a part of it).
  for (const Object* o = uiTargetAt(world(), centre); o; o = o->transform().parent() ? &o->transform().parent()->object() : nullptr)
    if (o == &object()) return true;
  return false;
}

void Button::updateTint() {
  Image* g = targetGraphic.get();
  if (!g) return;
  if (!isActiveAndEnabled() || !interactable)
    g->stateTint = disabledColor;
  else
    g->stateTint = pressed() ? pressedColor : normalColor;
}

}  // namespace engine
