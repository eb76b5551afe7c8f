/*
 * Passes the sticker set on this button to the workshop controller when the button is clicked.
 */
#include "game/workshop/StickerButton.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/workshop/WorkShop.h"

ENGINE_COMPONENT(StickerButton, engine::Behaviour)

void StickerButton::onStart() {
  if (auto* b = getComponent<engine::Button>()) {
    listen(b->onClick, &StickerButton::clicked, engine::ListenWhile::Alive);
  } else {
    engine::Log::error("StickerButton needs a Button on the same object", &object());
  }
}

void StickerButton::clicked() {
  // Looked up at each click instead of kept from the start, so no stale controller pointer can be
  // used.
  if (WorkShop* ws = WorkShop::onMainCamera(world())) {
    ws->Decoration(sticker);
  } else {
    engine::Log::error("StickerButton: no WorkShop on the main camera", &object());
  }
}
