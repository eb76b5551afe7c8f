/*
 * Copies the button's current state into the image's stateTint, refreshed every frame so direct
 * changes to interactable show.
 */
#include "engine/ui/Button.h"

#include "engine/core/Object.h"

namespace engine {

ENGINE_COMPONENT(Button, Behaviour)

void Button::click() { onClick.raise(); }

void Button::onCreate() {
  if (!targetGraphic) targetGraphic = getComponent<Image>();
}

void Button::onEnable() { updateTint(); }

void Button::onDisable() {
  // Forgets held presses, so their later release finds a count of 0 and does not click.
  pressedBy_ = 0;
  updateTint();
}

void Button::onFrame() { updateTint(); }

void Button::updateTint() {
  Image* g = targetGraphic.get();
  if (!g) return;
  if (!isActiveAndEnabled() || !interactable)
    g->stateTint = disabledColor;
  else
    g->stateTint = pressed() ? pressedColor : normalColor;
}

}  // namespace engine
