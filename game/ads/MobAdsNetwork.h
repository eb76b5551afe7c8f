// The one object through which the game talks to the advertising SDK: it starts the SDK with
// the player's stored consent, keeps one banner, one interstitial taken in turn from a list of
// ad units and one rewarded ad, reloads the full-screen formats after each use or failure, runs
// the caller's rewarded success or failure action, and opens the app's page in the store app.
//
// It lives for the whole run: the first manager survives every scene load and becomes
// `instance`; a later copy destroys itself while it is created. Every SDK callback arrives in a
// later frame on the game thread and is logged with a fixed line.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "adsdk/AdRequest.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/core/Registration.h"
#include "game/session/GameSession.h"

namespace adsdk {
class Ad;
class BannerView;
class InterstitialAd;
class RewardedAd;
struct AdEventArgs;
struct Reward;
struct InitializationStatus;
}  // namespace adsdk

/// A parameterless action handed to ShowRewardedAd. When made from a component and one of its
/// methods it belongs to that component and is skipped once the component is destroyed, so an
/// ad that ends after its caller's scene has gone touches nothing of that scene.
class AdAction {
 public:
  AdAction() = default;
  AdAction(std::nullptr_t) {}
  /// An action with no owner (it always runs).
  AdAction(std::function<void()> fn) : fn_(std::move(fn)) {}
  template <class C>
  AdAction(C* owner, void (C::*member)()) : owner_(owner), owned_(true) {
    fn_ = [owner, member] { (owner->*member)(); };
  }

  /// Set, and its owner (if it has one) still alive.
  explicit operator bool() const { return fn_ && (!owned_ || owner_); }
  /// Runs it when it is still valid; returns whether it ran.
  bool operator()() const {
    if (!*this) return false;
    fn_();
    return true;
  }

 private:
  std::function<void()> fn_;
  engine::Ref<engine::Component> owner_;
  bool owned_ = false;
};

class MobAdsNetwork : public engine::Behaviour {
 public:
  // --- Scene fields ---------------------------------------------------------------------------
  /// Ad unit of the banner.
  std::string BannerID = "test-unit/banner";
  /// Ad unit of the rewarded ad.
  std::string RewardedVideoId = "test-unit/rewarded";
  /// The app's package name in the store (checked before the first frame, used by RateUs).
  std::string PackageName;
  /// Interstitial ad units, in the order of rotation.
  std::vector<std::string> InterstitialIds;
  /// Index in InterstitialIds of the interstitial last chosen by the rotation (0 once the SDK
  /// has started).
  std::int32_t interstitialCounter = -1;

  /// The current ads; they belong to the run (its session), and only the manager that is `instance`
  /// fills them.
  static std::shared_ptr<adsdk::BannerView>& bannerView(engine::World& world) {
    return GameSession::of(world).bannerView;
  }
  static std::shared_ptr<adsdk::InterstitialAd>& interstitial(engine::World& world) {
    return GameSession::of(world).interstitial;
  }
  static std::shared_ptr<adsdk::RewardedAd>& rewardedAd(engine::World& world) {
    return GameSession::of(world).rewardedAd;
  }

  /// True once the SDK has reported that its start-up is complete; never false again.
  static bool& initialized(engine::World& world) { return GameSession::of(world).adsInitialized; }
  /// Which formats load when the SDK's start-up completes.
  bool bannerUsed = true;
  bool intersitialUsed = true;
  bool rewardedAdUsed = true;
  /// Every ad request is tagged as directed at children (a game made for them: on in every
  /// shipped scene).
  bool childDirected = true;

  /// The live manager.
  static engine::Ref<MobAdsNetwork>& instance(engine::World& world) { return GameSession::of(world).instance<MobAdsNetwork>(); }

  /// Actions of the latest ShowRewardedAd call that found a rewarded ad.
  AdAction successAction;
  AdAction failAction;

  // --- Operations -----------------------------------------------------------------------------
  /// Starts the SDK with the stored consent; nothing once it has started, nor while a start-up
  /// is on its way (the menu and the consent panel both ask at a launch).
  void InitializeAds();
  /// The SDK's request for this run: keyword "game", and "npa" = "1" unless "ConsentSet" is 1.
  adsdk::AdRequest CreateAdRequest();
  void loadBanner();
  void showBanner();
  void HideBanner();
  void LoadInterstitial(int id);
  void LoadInterstitial();
  void ShowInterstitial();
  void CreateAndLoadRewardedAd();
  void ShowRewardedAd(AdAction Success, AdAction Fail);
  void RemoveRewardedEvents();
  void RateUs();

  // --- SDK event handlers ---------------------------------------------------------------------
  void HandleAdLoaded(adsdk::BannerView* sender, const adsdk::AdEventArgs& args);
  void HandleAdFailedToLoad(adsdk::BannerView* sender, const adsdk::AdEventArgs& args);
  void HandleAdOpened(adsdk::BannerView* sender, const adsdk::AdEventArgs& args);
  void HandleAdClosed(adsdk::BannerView* sender, const adsdk::AdEventArgs& args);
  void HandleAdLeftApplication(adsdk::BannerView* sender, const adsdk::AdEventArgs& args);

  void HandleInterstitialLoaded(adsdk::InterstitialAd* sender, const adsdk::AdEventArgs& args);
  void HandleInterstitialFailedToLoad(adsdk::InterstitialAd* sender, const adsdk::AdEventArgs& args);
  void HandleInterstitialOpened(adsdk::InterstitialAd* sender, const adsdk::AdEventArgs& args);
  void HandleInterstitialClosed(adsdk::InterstitialAd* sender, const adsdk::AdEventArgs& args);
  void HandleInterstitialLeftApplication(adsdk::InterstitialAd* sender, const adsdk::AdEventArgs& args);

  void HandleRewardedAdLoaded(adsdk::RewardedAd* sender, const adsdk::AdEventArgs& args);
  void HandleRewardedAdFailedToLoad(adsdk::RewardedAd* sender, const adsdk::AdEventArgs& args);
  void HandleRewardedAdOpening(adsdk::RewardedAd* sender, const adsdk::AdEventArgs& args);
  void HandleRewardedAdFailedToShow(adsdk::RewardedAd* sender, const adsdk::AdEventArgs& args);
  void OnSuccess(adsdk::RewardedAd* sender, const adsdk::Reward& reward);
  void HandleRewardedAdClosed(adsdk::RewardedAd* sender, const adsdk::AdEventArgs& args);

  // --- Engine steps ---------------------------------------------------------------------------
  void onCreate() override;
  void onStart() override;
  void onFrame() override;
  void onDestroy() override;

  /// The store app's link that RateUs opens (the package name percent-encoded).
  std::string storeLink() const;
  /// Seconds before a failed full-screen load is retried, after `failuresInARow` failures.
  static double retryDelay(int failuresInARow);
  static constexpr double kRetryFirstSeconds = 1;
  static constexpr double kRetryMaxSeconds = 60;
  /// A full-screen ad has paused the game (and silenced it) until it closes.
  bool pausedForAd() const { return adPause_.active(); }

  ENGINE_CLONEABLE(MobAdsNetwork)
  static void reflect(engine::Fields<MobAdsNetwork>& f) {
    f.field("BannerID", &MobAdsNetwork::BannerID)
        .field("RewardedVideoId", &MobAdsNetwork::RewardedVideoId)
        .field("PackageName", &MobAdsNetwork::PackageName)
        .field("InterstitialIds", &MobAdsNetwork::InterstitialIds)
        .field("bannerUsed", &MobAdsNetwork::bannerUsed)
        .field("intersitialUsed", &MobAdsNetwork::intersitialUsed)
        .field("rewardedAdUsed", &MobAdsNetwork::rewardedAdUsed)
        .field("childDirected", &MobAdsNetwork::childDirected);
  }

 private:
  GameSession& session() const { return GameSession::of(world()); }
  void initializationComplete(const adsdk::InitializationStatus& status);
  /// Subscribes a handler of this manager to one event of the current ad of a format; the
  /// format's list ends them all when that ad is replaced or let go.
  template <class A, class... P>
  void handle(std::vector<engine::Connection>& into, engine::Event<A*, P...>& event, void (MobAdsNetwork::*member)(A*, P...)) {
    into.push_back(event.subscribeScoped([this, member](A* sender, P... args) { (this->*member)(sender, args...); }));
  }
  /// With no interstitial units: logs it (once) and returns true.
  bool interstitialUnitsMissing();
  void runFailAction();
  void pauseForAd(const std::shared_ptr<adsdk::Ad>& ad);
  void resumeAfterAd();
  bool online() const;

  bool reportedNoInterstitials_ = false;
  // Failed loads are retried after a back-off counted in real time (a paused game still waits).
  int interstitialFailures_ = 0;
  int rewardedFailures_ = 0;
  double interstitialRetryAt_ = -1;
  double rewardedRetryAt_ = -1;
  bool wasOnline_ = true;
  // A start-up sent and not yet answered: a second caller waits for its answer rather than
  // starting the SDK again (each start-up would request every ad once more).
  bool starting_ = false;
  /// The ad's pause and silence while it is on screen.
  engine::Registration adPause_;
  std::weak_ptr<adsdk::Ad> pausedBy_;
  std::vector<engine::Connection> bannerHandlers_, interstitialHandlers_, rewardedHandlers_;
};
