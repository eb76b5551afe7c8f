/*
 * Listens to its button from the start and, on each click, finds a scene changer and calls the
 * method that mode selects.
 */
#include "game/flow/SceneButton.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/flow/NextButtonEventClick.h"

ENGINE_COMPONENT(SceneButton, engine::Behaviour)

void SceneButton::onStart() {
  if (auto* b = getComponent<engine::Button>()) {
    listen(b->onClick, &SceneButton::clicked);
  } else {
    // Nothing is bound in this case, so clicked runs only when called directly.
    engine::Log::error("SceneButton needs a Button on the same object", &object());
  }
}

NextButtonEventClick* SceneButton::changer() const {
  if (auto* own = getComponent<NextButtonEventClick>()) return own;
  return NextButtonEventClick::instance(world()).get();
}

void SceneButton::clicked() {
  // Looked up at each click, since instance changes whenever another changer starts.
  NextButtonEventClick* c = changer();
  if (!c) {
    engine::Log::error("SceneButton: no NextButtonEventClick for \"" + scene + "\"", &object());
    return;
  }
  switch (mode) {
    case Loading: c->nextButtonClickEvent(scene); break;
    case GoTo: c->goToNextScene(scene); break;
    case Direct: c->nextButtonClickButtonWithoutLoading(scene); break;
  }
}
