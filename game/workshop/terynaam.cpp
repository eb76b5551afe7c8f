/*
 * Ends a workshop activity once its paint canvas reports enough progress. While enabled, koibnaam
 * receives the alpha percentage and compares it with the threshold of the current mode; the first
 * crossing disarms the watcher, has the canvas clear its image and then tells the WorkShop.
 */
#include "game/workshop/terynaam.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/canvas/VelmorMasking.h"
#include "game/workshop/WorkShop.h"

ENGINE_COMPONENT(terynaam, engine::Behaviour)

VelmorMasking* terynaam::canvas() const { return getComponent<VelmorMasking>(); }

void terynaam::onStart() { chek = true; }

void terynaam::onEnable() {
  if (VelmorMasking* c = canvas()) {
    c->OnPrecentageAlphaChange.subscribe(this, &terynaam::koibnaam);
  } else {
    engine::Log::error("terynaam needs a VelmorMasking on the same object", &object());
  }
}

void terynaam::onDisable() {
  if (VelmorMasking* c = canvas()) c->OnPrecentageAlphaChange.unsubscribe(this, &terynaam::koibnaam);
}

void terynaam::koibnaam(float per) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(per));  // as a stream writes a float
  engine::Log::info(text);
  if (remove) {
    if (per >= removeValue && chek) {
      engine::Log::info("Here 1");
      engine::Log::info("Removed");
      // Disarmed before the calls below, so a percentage reported from inside them could not end
      // the activity twice.
      chek = false;
      if (VelmorMasking* c = canvas()) c->ClearImageWithAlphaZero();
      AfterActivity();
    }
  } else if (fill) {
    // Fill runs downwards: with value 10, a report of 10.5 does nothing and 10 fires.
    if (per <= value && chek) {
      engine::Log::info("Filled");
      chek = false;
      if (VelmorMasking* c = canvas()) c->ClearImageWithImage();
      AfterActivity();
    }
  }
}

void terynaam::AfterActivity() {
  if (WorkShop* ws = WorkShop::onMainCamera(world())) {
    ws->AfterActivity();
  } else {
    engine::Log::error("terynaam: no WorkShop on the main camera", &object());
  }
}
