// A panel of buttons that drives every ad format of the advertising manager and counts how
// rewarded ads end: one label shows the rewards earned, the other the failures.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"

class MobAdsNetwork;

class AdsCallingScript : public engine::Behaviour {
 public:
  /// Rewarded ads that ended with the reward.
  std::int32_t success = 0;
  /// Rewarded requests that ended in failure.
  std::int32_t fails = 0;
  engine::Ref<engine::Text> successCount;
  engine::Ref<engine::Text> failCOunt;

  // Button methods; each goes straight to the manager, which is safe before its start-up.
  void InitializeAds();
  void ShowIntersitial();
  void ShowBanner();
  void HideBanner();
  void ShowRewardedAd();
  // The two actions handed to the manager for a rewarded ad.
  void RewardSuccessfull();
  void RewardFailed();

  ENGINE_CLONEABLE(AdsCallingScript)
  static void reflect(engine::Fields<AdsCallingScript>& f) {
    f.field("successCount", &AdsCallingScript::successCount).field("failCOunt", &AdsCallingScript::failCOunt);
  }

 private:
  /// The manager, or nullptr (logged) when the run has none.
  MobAdsNetwork* manager() const;
};
