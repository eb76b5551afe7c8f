/*
 * Passes each button method on to the run's ad manager and shows the outcome of rewarded ads on
 * two labels. The manager is looked up anew for every call, so without one the request is logged
 * and dropped. Only ShowRewardedAd gets an answer back: the manager later runs one of the two
 * actions, which adds to its counter and rewrites its label.
 */
#include "game/ads/AdsCallingScript.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/ads/MobAdsNetwork.h"

ENGINE_COMPONENT(AdsCallingScript, engine::Behaviour)

namespace {
// A label left unset in the scene is skipped, so the counters work without it.
void show(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->text = text;
}
}  // namespace

MobAdsNetwork* AdsCallingScript::manager() const {
  MobAdsNetwork* m = MobAdsNetwork::instance(world()).get();
  if (!m) engine::Log::error("AdsCallingScript: there is no MobAdsNetwork in this run", &object());
  return m;
}

void AdsCallingScript::InitializeAds() {
  if (MobAdsNetwork* m = manager()) m->InitializeAds();
  show(successCount, "0");
  show(failCOunt, "0");
}

void AdsCallingScript::ShowIntersitial() {
  if (MobAdsNetwork* m = manager()) m->ShowInterstitial();
}
void AdsCallingScript::ShowBanner() {
  if (MobAdsNetwork* m = manager()) m->showBanner();
}
void AdsCallingScript::HideBanner() {
  if (MobAdsNetwork* m = manager()) m->HideBanner();
}

void AdsCallingScript::ShowRewardedAd() {
  // The actions belong to this panel: an ad that ends after the panel's scene has gone runs
  // neither.
  if (MobAdsNetwork* m = manager())
    m->ShowRewardedAd(AdAction(this, &AdsCallingScript::RewardSuccessfull),
                      AdAction(this, &AdsCallingScript::RewardFailed));
}

void AdsCallingScript::RewardSuccessfull() {
  success += 1;
  show(successCount, std::to_string(success));
}

void AdsCallingScript::RewardFailed() {
  fails += 1;
  show(failCOunt, std::to_string(fails));
}
