/*
 * Ties each ad object to the network of its world through a shared AdSlot. Loads and shows go out
 * through startLoad and startShow, and results come back through deliver, where each format picks
 * the event list to raise. The network writes the load state into the slot, and the ad's queries
 * read it from there. The network is held weakly and locked for each use, so an ad may outlive its
 * world.
 */
#include "adsdk/Ad.h"

#include "adsdk/AdSlot.h"
#include "adsdk/BannerView.h"
#include "adsdk/InterstitialAd.h"
#include "adsdk/RewardedAd.h"
#include "adsdk/TestNetwork.h"

namespace adsdk {

using detail::AdSlot;
using detail::EventKind;

const char* formatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
  }
  return "?";
}

Ad::Ad(engine::World& world, AdFormat format, std::string unitId)
    : network_(TestNetwork::sharedOf(world)), format_(format), unitId_(std::move(unitId)) {
  slot_ = std::make_shared<AdSlot>();
  slot_->ad = this;
  slot_->format = format;
  slot_->unitId = unitId_;
  // The network lists the slot by weak reference, so registering does not prolong the slot's life.
  if (auto n = network_.lock()) n->registerAd(slot_);
}

// The subclass part is already gone here. destroy() clears slot_->ad, so an event still queued
// finds no ad and never calls the pure virtual deliver.
Ad::~Ad() { destroy(); }

bool Ad::isLoaded() const { return slot_->state == AdSlot::State::Loaded; }
bool Ad::isLoading() const { return slot_->state == AdSlot::State::Loading; }
bool Ad::destroyed() const { return slot_->state == AdSlot::State::Destroyed; }

void Ad::destroy() {
  if (slot_->state == AdSlot::State::Destroyed) return;
  if (auto n = network_.lock()) {
    n->destroyed(*slot_);
  } else {
    // With no network there is no screen to release, so marking the slot is enough.
    slot_->ad = nullptr;
    slot_->state = AdSlot::State::Destroyed;
  }
}

// Without its network (its world is gone) an ad loads and shows nothing.
void Ad::startLoad(const AdRequest& request) {
  if (auto n = network_.lock()) n->load(slot_, request);
}
void Ad::startShow() {
  if (auto n = network_.lock()) n->show(slot_);
}

// --- Banner -------------------------------------------------------------------------------------

BannerView::BannerView(engine::World& world, std::string unitId, BannerSize size, BannerPosition position)
    : Ad(world, AdFormat::Banner, std::move(unitId)), size_(size), position_(position) {
  slot_->size = size;
  slot_->position = position;
}

void BannerView::show() {
  // Both flags must change together: visible() reads this one, the network reads the slot's. The
  // load state is untouched, which is why hiding during a load holds once the result arrives.
  visible_ = true;
  slot_->visible = true;
}

void BannerView::hide() {
  visible_ = false;
  slot_->visible = false;
}

void BannerView::deliver(EventKind kind, const AdEventArgs& args, const Reward&) {
  switch (kind) {
    case EventKind::Loaded: loaded.raise(this, args); break;
    case EventKind::FailedToLoad: failedToLoad.raise(this, args); break;
    case EventKind::Opening: opening.raise(this, args); break;
    case EventKind::Closed: closed.raise(this, args); break;
    case EventKind::LeftApplication: leftApplication.raise(this, args); break;
    // FailedToShow and EarnedReward have no list here; the network posts neither for a banner.
    default: break;
  }
}

// --- Interstitial -------------------------------------------------------------------------------

InterstitialAd::InterstitialAd(engine::World& world, std::string unitId)
    : Ad(world, AdFormat::Interstitial, std::move(unitId)) {}

void InterstitialAd::deliver(EventKind kind, const AdEventArgs& args, const Reward&) {
  switch (kind) {
    case EventKind::Loaded: loaded.raise(this, args); break;
    case EventKind::FailedToLoad: failedToLoad.raise(this, args); break;
    case EventKind::Opening: opening.raise(this, args); break;
    case EventKind::FailedToShow: failedToShow.raise(this, args); break;
    case EventKind::Closed: closed.raise(this, args); break;
    case EventKind::LeftApplication: leftApplication.raise(this, args); break;
    default: break;
  }
}

// --- Rewarded -----------------------------------------------------------------------------------

RewardedAd::RewardedAd(engine::World& world, std::string unitId) : Ad(world, AdFormat::Rewarded, std::move(unitId)) {}

void RewardedAd::deliver(EventKind kind, const AdEventArgs& args, const Reward& reward) {
  switch (kind) {
    case EventKind::Loaded: loaded.raise(this, args); break;
    case EventKind::FailedToLoad: failedToLoad.raise(this, args); break;
    case EventKind::Opening: opening.raise(this, args); break;
    case EventKind::FailedToShow: failedToShow.raise(this, args); break;
    // The one event that passes on the reward instead of the args.
    case EventKind::EarnedReward: earnedReward.raise(this, reward); break;
    case EventKind::Closed: closed.raise(this, args); break;
    default: break;
  }
}

}  // namespace adsdk
