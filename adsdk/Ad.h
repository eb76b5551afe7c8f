// Base of the three ad formats: an ad unit, a load state, and the link to the network of the
// world it was made in, which serves it. An ad is owned by whoever created it; destroying it (or calling destroy()) takes
// it off the screen, drops its pending events and ends its loads.
#pragma once

#include <memory>
#include <string>

#include "adsdk/AdRequest.h"
#include "adsdk/AdTypes.h"

namespace engine {
class World;
}

namespace adsdk {

class TestNetwork;
namespace detail {
struct AdSlot;
enum class EventKind { Loaded, FailedToLoad, Opening, FailedToShow, EarnedReward, Closed, LeftApplication };
}  // namespace detail

class Ad : public std::enable_shared_from_this<Ad> {
 public:
  Ad(const Ad&) = delete;
  Ad& operator=(const Ad&) = delete;
  virtual ~Ad();

  AdFormat format() const { return format_; }
  const std::string& unitId() const { return unitId_; }
  /// Loaded and not yet shown (full-screen formats) or loaded (banner), and not destroyed.
  bool isLoaded() const;
  /// A load is under way.
  bool isLoading() const;
  bool destroyed() const;
  /// Ends the ad: off the screen, no more events, no more loads. Safe to call twice.
  void destroy();

 protected:
  Ad(engine::World& world, AdFormat format, std::string unitId);
  /// Starts a load; its result arrives as an event after the network's latency.
  void startLoad(const AdRequest& request);
  /// Puts a full-screen ad on screen (or reports why it cannot be).
  void startShow();

  std::shared_ptr<detail::AdSlot> slot_;

 private:
  friend class TestNetwork;
  /// Raises the event on the subclass's event list.
  virtual void deliver(detail::EventKind kind, const AdEventArgs& args, const Reward& reward) = 0;

  std::weak_ptr<TestNetwork> network_;
  AdFormat format_;
  std::string unitId_;
};

}  // namespace adsdk
