// A full-screen ad shown between scenes. Its close control appears after the network's
// interstitial close delay. Each ad shows once; load a new one afterwards.
#pragma once

#include "adsdk/Ad.h"
#include "engine/core/Event.h"

namespace adsdk {

class InterstitialAd : public Ad {
 public:
  InterstitialAd(engine::World& world, std::string unitId);

  void loadAd(const AdRequest& request) { startLoad(request); }
  /// Shows it when loaded and no other full-screen ad is up; otherwise `failedToShow` says why.
  void show() { startShow(); }

  using Handler = engine::Event<InterstitialAd*, const AdEventArgs&>;
  Handler loaded;
  Handler failedToLoad;
  Handler opening;
  Handler failedToShow;
  Handler closed;
  Handler leftApplication;

 private:
  void deliver(detail::EventKind kind, const AdEventArgs& args, const Reward& reward) override;
};

}  // namespace adsdk
