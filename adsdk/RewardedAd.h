// A full-screen ad that grants a reward once it has been watched to the end of its countdown.
// Its close control appears shortly after it opens, so it can be closed early (no reward).
// Each ad shows once; create a new one afterwards.
#pragma once

#include "adsdk/Ad.h"
#include "engine/core/Event.h"

namespace adsdk {

class RewardedAd : public Ad {
 public:
  RewardedAd(engine::World& world, std::string unitId);

  void loadAd(const AdRequest& request) { startLoad(request); }
  /// Shows it when loaded and no other full-screen ad is up; otherwise `failedToShow` says why.
  void show() { startShow(); }

  using Handler = engine::Event<RewardedAd*, const AdEventArgs&>;
  Handler loaded;
  Handler failedToLoad;
  Handler opening;
  Handler failedToShow;
  engine::Event<RewardedAd*, const Reward&> earnedReward;
  Handler closed;

 private:
  void deliver(detail::EventKind kind, const AdEventArgs& args, const Reward& reward) override;
};

}  // namespace adsdk
