/*
 * Turns a click on the button of the same object into one call on the ad panel, chosen by
 * `action`. The button is looked up once, at start; the panel is looked up at each click, so a
 * missing one is logged and nothing is called.
 */
#include "game/ads/AdTestButton.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

ENGINE_COMPONENT(AdTestButton, engine::Behaviour)

void AdTestButton::onStart() {
  if (auto* b = getComponent<engine::Button>()) {
    listen(b->onClick, &AdTestButton::clicked, engine::ListenWhile::Alive);
  } else {
    engine::Log::error("AdTestButton needs a Button on the same object", &object());
  }
}

void AdTestButton::clicked() {
  AdsCallingScript* p = panel.get();
  if (!p) {
    engine::Log::error("AdTestButton: no AdsCallingScript panel set", &object());
    return;
  }
  switch (action) {
    case InitializeAds: p->InitializeAds(); break;
    case ShowIntersitial: p->ShowIntersitial(); break;
    case ShowBanner: p->ShowBanner(); break;
    case HideBanner: p->HideBanner(); break;
    case ShowRewardedAd: p->ShowRewardedAd(); break;
  }
}
