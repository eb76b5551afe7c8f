/*
 * Small helpers that accept null: a null object, or one without the component, makes the call do
 * nothing, so callers can pass Ref::get() unchecked.
 */
#include "game/menus/MenuSounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace menus {

void playSound(engine::Object* o) {
  if (auto* s = o ? o->getComponent<engine::AudioSource>() : nullptr) s->play();
}

void setButtonEnabled(engine::Object* o, bool on) {
  if (auto* b = o ? o->getComponent<engine::Button>() : nullptr) b->setEnabled(on);
}

}  // namespace menus
