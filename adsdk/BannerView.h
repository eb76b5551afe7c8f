// A banner: a strip at the top or bottom centre of the screen. It is visible from its
// creation; a loaded banner is drawn while visible. Hiding it before its load completes keeps
// it hidden when the load completes.
#pragma once

#include "adsdk/Ad.h"
#include "engine/core/Event.h"

namespace adsdk {

class BannerView : public Ad {
 public:
  BannerView(engine::World& world, std::string unitId, BannerSize size, BannerPosition position);

  void loadAd(const AdRequest& request) { startLoad(request); }
  void show();
  void hide();
  bool visible() const { return visible_; }
  BannerSize size() const { return size_; }
  BannerPosition position() const { return position_; }

  using Handler = engine::Event<BannerView*, const AdEventArgs&>;
  Handler loaded;
  Handler failedToLoad;
  /// The player tapped it and it opened its page over the app (never for child-directed ads).
  Handler opening;
  Handler closed;
  Handler leftApplication;

 private:
  void deliver(detail::EventKind kind, const AdEventArgs& args, const Reward& reward) override;
  BannerSize size_;
  BannerPosition position_;
  bool visible_ = true;
};

}  // namespace adsdk
