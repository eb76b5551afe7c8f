/*
 * Registers three ad components under their class names, each with Behaviour as its base, so that
 * scenes can name them.
 */
#include "game/ads/AdsComponents.h"

#include "engine/core/Reflect.h"
#include "game/ads/AdTestButton.h"
#include "game/ads/AdsCallingScript.h"
#include "game/ads/MobAdsNetwork.h"

void registerAdsComponents(engine::TypeRegistry& r) {
  using engine::Behaviour;
  r.add<AdTestButton, Behaviour>("AdTestButton");
  r.add<AdsCallingScript, Behaviour>("AdsCallingScript");
  r.add<MobAdsNetwork, Behaviour>("MobAdsNetwork");
}
