// The network's side of one ad: what the ad object and the network share. Internal to adsdk.
#pragma once

#include <string>

#include "adsdk/AdRequest.h"
#include "adsdk/AdTypes.h"

namespace adsdk {
class Ad;
namespace detail {

struct AdSlot {
  enum class State { Idle, Loading, Loaded, Failed, Showing, Used, Destroyed };

  Ad* ad = nullptr;  ///< nullptr once destroyed
  AdFormat format = AdFormat::Banner;
  std::string unitId;
  State state = State::Idle;
  /// Bumped by every load: a result for an older load is dropped.
  long loadSerial = 0;
  /// The last load request asked for child-directed treatment (no click-through).
  bool childDirected = false;
  // Banner.
  BannerSize size = BannerSize::Smart;
  BannerPosition position = BannerPosition::Top;
  bool visible = true;
  // Full-screen ad on screen.
  double shownAt = 0;
  bool rewardEarned = false;
};

}  // namespace detail
}  // namespace adsdk
