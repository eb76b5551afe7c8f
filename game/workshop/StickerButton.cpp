#include "game/workshop/StickerButton.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/workshop/WorkShop.h"

ENGINE_COMPONENT(StickerButton, engine::Behaviour)

void StickerButton::onStart() {
  if (auto* b = getComponent<engine::Button>()) {
    b->onClick.subscribe(this, &StickerButton::clicked);
    subscribed_ = true;
  } else {
    engine::Log::error("StickerButton needs a Button on the same object", &object());
  }
}

void StickerButton::onDestroy() {
  if (!subscribed_) return;
  if (auto* b = getComponent<engine::Button>()) b->onClick.unsubscribe(this, &StickerButton::clicked);
}

void StickerButton::clicked() {
  if (WorkShop* ws = WorkShop::onMainCamera(world())) {
    ws->Decoration(sticker);
  } else {
    engine::Log::error("StickerButton: no WorkShop on the main camera", &object());
  }
}
