/*
 * Forwards a button's click to a language panel as one of four actions, finding the panel anew at
 * each click.
 */
#include "game/menus/LanguageButton.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/menus/LanguagePanel.h"

ENGINE_COMPONENT(LanguageButton, engine::Behaviour)

void LanguageButton::onStart() {
  if (auto* b = getComponent<engine::Button>())
    listen(b->onClick, &LanguageButton::clicked, engine::ListenWhile::Alive);
  else
    engine::Log::error("LanguageButton needs a Button on the same object", &object());
}

void LanguageButton::clicked() {
  LanguagePanel* panel = nullptr;
  if (engine::Object* t = target.get()) panel = t->getComponent<LanguagePanel>();
  // Reached without a panel when target is unset or has none; the search starts at this object and
  // climbs, so the nearest panel wins.
  for (engine::Object* o = &object(); o && !panel; o = o->parent()) panel = o->getComponent<LanguagePanel>();
  if (!panel) {
    engine::Log::error("LanguageButton: no LanguagePanel to call", &object());
    return;
  }
  switch (action) {
    case Open: panel->open(); break;
    case Previous: panel->step(-1); break;
    case Next: panel->step(1); break;
    case Close: panel->close(); break;
  }
}
