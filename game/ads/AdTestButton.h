// Binds a UI button on the same object to one of the ad test panel's methods (scene files hold
// no method calls, so this sits on each of the panel's buttons).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "game/ads/AdsCallingScript.h"

class AdTestButton : public engine::Behaviour {
 public:
  enum Action : unsigned { InitializeAds, ShowIntersitial, ShowBanner, HideBanner, ShowRewardedAd };
  Action action = InitializeAds;
  engine::Ref<AdsCallingScript> panel;

  void onStart() override;
  /// What a click does.
  void clicked();

  ENGINE_CLONEABLE(AdTestButton)
  static void reflect(engine::Fields<AdTestButton>& f) {
    f.field("action", &AdTestButton::action).field("panel", &AdTestButton::panel);
  }
};

template <>
struct engine::EnumNames<AdTestButton::Action> {
  static const std::vector<std::string>& names() {
    static const std::vector<std::string> n{"InitializeAds", "ShowIntersitial", "ShowBanner", "HideBanner",
                                            "ShowRewardedAd"};
    return n;
  }
};
