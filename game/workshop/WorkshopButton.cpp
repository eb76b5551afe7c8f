/*
 * Turns a click on the object's Button into one operation: Next changes the scene by itself, while
 * the other actions go to the WorkShop found on the main camera at the time of the click.
 */
#include "game/workshop/WorkshopButton.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/workshop/GeneralFunctions.h"
#include "game/workshop/WorkShop.h"

ENGINE_COMPONENT(WorkshopButton, engine::Behaviour)

void WorkshopButton::onStart() {
  if (auto* b = getComponent<engine::Button>()) {
    listen(b->onClick, &WorkshopButton::clicked, engine::ListenWhile::Alive);
  } else {
    engine::Log::error("WorkshopButton needs a Button on the same object", &object());
  }
}

void WorkshopButton::clicked() {
  // The event system keeps the pressed button selected through its click, so the operations
  // find "the pressed button" as the selected UI object.
  run();
}

void WorkshopButton::run() {
  if (action == Next) {
    if (GeneralFunctions* gf = GeneralFunctions::instance(world()).get()) {
      gf->NextButtonWithoutBlack(scene);
    } else {
      world().loadScene(scene);
    }
    // Next returns before the WorkShop lookup, so it also works in a scene that has none; its case
    // in the switch below just keeps the list of actions complete.
    return;
  }
  WorkShop* ws = WorkShop::onMainCamera(world());
  if (!ws) {
    engine::Log::error("WorkshopButton: no WorkShop on the main camera", &object());
    return;
  }
  switch (action) {
    case Activity: ws->ButtonClick(); break;
    case Decorate: ws->StartDecoration(); break;
    case CloseDecoration: ws->CloseDecoration(); break;
    case Next: break;
  }
}
