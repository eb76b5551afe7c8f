/*
 * Turns a click on the object's Button into one call on a SettingPanel, chosen by the action
 * field; the panel is looked up afresh at each click.
 */
#include "game/flow/SettingsMenuButton.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/flow/SettingPanel.h"

ENGINE_COMPONENT(SettingsMenuButton, engine::Behaviour)

void SettingsMenuButton::onStart() {
  if (auto* b = getComponent<engine::Button>()) {
    listen(b->onClick, &SettingsMenuButton::clicked);
  } else {
    engine::Log::error("SettingsMenuButton needs a Button on the same object", &object());
  }
}

SettingPanel* SettingsMenuButton::panel() const {
  // The walk starts at the button's own object and stops at the first match, so the run-wide panel
  // is only a fallback.
  for (engine::Object* o = &object(); o; o = o->parent())
    if (auto* p = o->getComponent<SettingPanel>()) return p;
  return SettingPanel::instance(world()).get();
}

void SettingsMenuButton::clicked() {
  SettingPanel* p = panel();
  if (!p) {
    engine::Log::error("SettingsMenuButton: no SettingPanel", &object());
    return;
  }
  switch (action) {
    case Settings: p->settingsButton(); break;
    case Cross: p->CrossButton(); break;
    case Music: p->musicButtonClickEvent(); break;
  }
}
