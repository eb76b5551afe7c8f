/*
 * Holds at most one ad of each format and drives it through events. A load destroys the old ad,
 * puts a new one in the run's session, subscribes this manager's handlers and sends the request.
 * The full-screen handlers start the next load on close, or after a failed load set a retry time
 * that onFrame checks. Handlers that change state first compare the sender with the current ad, so
 * an event from a replaced one alters nothing. Opening a full-screen ad takes a single pause,
 * ended when it closes, fails to show or is gone.
 */
#include "game/ads/MobAdsNetwork.h"

#include <algorithm>
#include <cmath>

#include "adsdk/Ads.h"
#include "adsdk/BannerView.h"
#include "adsdk/InterstitialAd.h"
#include "adsdk/RewardedAd.h"
#include "engine/audio/PauseArbiter.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/LinksOut.h"
#include "engine/platform/PercentEncode.h"
#include "engine/platform/Platform.h"

ENGINE_COMPONENT(MobAdsNetwork, engine::Behaviour)


using engine::Log;

// --- Life ---------------------------------------------------------------------------------------

void MobAdsNetwork::onCreate() {
  if (!instance(world())) {
    world().keepAcrossLoads(object());
    instance(world()) = this;
    adsdk::attach(world());
    // Starts from the real state, so that a run begun online does not take its first frame for a
    // reconnection.
    wasOnline_ = online();
    return;
  }
  // A later scene brought a second manager: it goes before any of its other steps run, and
  // touches nothing of the first.
  world().destroy(object());
}

void MobAdsNetwork::onStart() {
  if (instance(world()) && session().adsInitialized) return;
  if (PackageName == "")
    Log::error("Enter a valid package name in inspector view!");
  else
    Log::info("Package Name IS :" + PackageName);
}

void MobAdsNetwork::onFrame() {
  // The retry times and the pause belong to the instance alone; a copy waiting to be destroyed
  // does no work here.
  if (instance(world()).get() != this) return;
  const double now = world().time().realtimePrecise();

  // Back online: the failures so far were the connection's, not the units'. Retry at once.
  bool on = online();
  if (on && !wasOnline_) {
    interstitialFailures_ = rewardedFailures_ = 0;
    // A negative time means that no retry is waiting. Only a waiting one is moved to `now`, which
    // the checks below then find due in this same frame; a format with nothing to retry is left
    // alone.
    if (interstitialRetryAt_ >= 0) interstitialRetryAt_ = now;
    if (rewardedRetryAt_ >= 0) rewardedRetryAt_ = now;
  }
  wasOnline_ = on;

  if (interstitialRetryAt_ >= 0 && now >= interstitialRetryAt_) {
    // Cleared here as well as in the load, because LoadInterstitial returns early when the list of
    // units is empty and the retry would then come due again in every frame.
    interstitialRetryAt_ = -1;
    LoadInterstitial();
  }
  if (rewardedRetryAt_ >= 0 && now >= rewardedRetryAt_) {
    rewardedRetryAt_ = -1;
    CreateAndLoadRewardedAd();
  }

  // The ad that paused the game went away without closing (it was replaced): resume.
  if (adPause_.active()) {
    // The weak pointer does not keep the ad alive. Replacing an ad drops its handlers first, so
    // its closed event can no longer end the pause and this check has to.
    auto ad = pausedBy_.lock();
    if (!ad || ad->destroyed()) resumeAfterAd();
  }
}

void MobAdsNetwork::onDestroy() {
  // The ads are shared through the session, so a manager that is not the instance must not tear
  // them down.
  if (instance(world()).get() != this) return;
  // The end of the run: the ads go with the manager that filled them.
  resumeAfterAd();
  if (session().bannerView) {
    // Handlers go before destroy(), here and for the other formats, so that nothing the ad raises
    // while it is destroyed reaches this manager.
    bannerHandlers_.clear();
    session().bannerView->destroy();
  }
  if (session().interstitial) {
    interstitialHandlers_.clear();
    session().interstitial->destroy();
  }
  if (session().rewardedAd) {
    RemoveRewardedEvents();
    session().rewardedAd->destroy();
  }
  session().bannerView.reset();
  session().interstitial.reset();
  session().rewardedAd.reset();
  // Waiting actions are dropped, not run: the end of the run counts as neither success nor
  // failure.
  successAction = failAction = nullptr;
  session().adsInitialized = false;
  instance(world()) = nullptr;
}

bool MobAdsNetwork::online() const {
  // With no platform to ask, the answer is online, so such a run never appears to reconnect.
  engine::Platform* p = attached() ? world().platform() : nullptr;
  return !p || p->internetReachable();
}

// --- Start-up -----------------------------------------------------------------------------------

void MobAdsNetwork::InitializeAds() {
  if (session().adsInitialized || starting_) return;
  starting_ = true;
  engine::Prefs& prefs = world().prefs();
  // Consent needs both the key and the value 1; a player who has not been asked counts as
  // refusing.
  bool consent = prefs.hasKey("ConsentSet") && prefs.getInt("ConsentSet") == 1;
  adsdk::Mediation::setConsent(world(), consent);
  // One start-up at a time: the loading steps below run once per start-up that completes.
  engine::Ref<MobAdsNetwork> self(this);
  // The answer comes in a later frame, when this manager may be gone, so the callback holds a Ref
  // and checks it instead of capturing `this`.
  adsdk::Ads::initialize(world(), [self](const adsdk::InitializationStatus& status) {
    if (MobAdsNetwork* m = self.get()) m->initializationComplete(status);
  });
}

void MobAdsNetwork::initializationComplete(const adsdk::InitializationStatus& status) {
  starting_ = false;
  session().adsInitialized = true;
  // Callers rely on `initialized`; a failed start-up still lets the loads below try.
  if (!status.success) Log::warning("Ads start-up reported a failure: " + status.message);
  if (intersitialUsed) LoadInterstitial(0);
  if (bannerUsed) loadBanner();
  if (rewardedAdUsed) CreateAndLoadRewardedAd();
  // The load by index above leaves the counter alone. Setting it to 0 records that the first unit
  // is in use, so the next rotation takes index 1, or 0 again if there is only one unit.
  interstitialCounter = 0;
  adsdk::Ads::setPauseAppOnBackground(world(), true);
}

adsdk::AdRequest MobAdsNetwork::CreateAdRequest() {
  adsdk::AdRequest::Builder builder;
  builder.addKeyword("game");
  // The preference is read for each request, so a changed answer applies from the next load
  // without another start-up.
  if (world().prefs().getInt("ConsentSet", 0) != 1) builder.addExtra("npa", "1");
  builder.setChildDirected(childDirected);
  return builder.build();
}

// --- Banner -------------------------------------------------------------------------------------

void MobAdsNetwork::loadBanner() {
  if (session().bannerView) {
    bannerHandlers_.clear();
    session().bannerView->destroy();
  }
  session().bannerView = std::make_shared<adsdk::BannerView>(world(), BannerID, adsdk::BannerSize::Smart, adsdk::BannerPosition::Top);
  handle(bannerHandlers_, session().bannerView->loaded, &MobAdsNetwork::HandleAdLoaded);
  handle(bannerHandlers_, session().bannerView->failedToLoad, &MobAdsNetwork::HandleAdFailedToLoad);
  handle(bannerHandlers_, session().bannerView->opening, &MobAdsNetwork::HandleAdOpened);
  handle(bannerHandlers_, session().bannerView->closed, &MobAdsNetwork::HandleAdClosed);
  handle(bannerHandlers_, session().bannerView->leftApplication, &MobAdsNetwork::HandleAdLeftApplication);
  session().bannerView->loadAd(CreateAdRequest());
}

void MobAdsNetwork::showBanner() {
  if (session().bannerView) session().bannerView->show();
}

void MobAdsNetwork::HideBanner() {
  if (session().bannerView) session().bannerView->hide();
}

void MobAdsNetwork::HandleAdLoaded(adsdk::BannerView*, const adsdk::AdEventArgs&) {
  Log::info("HandleAdLoaded event received");
}
// Only logs: this manager sets no retry for a banner, unlike the full-screen formats.
void MobAdsNetwork::HandleAdFailedToLoad(adsdk::BannerView*, const adsdk::AdEventArgs& args) {
  Log::info("HandleFailedToReceiveAd event received with message: " + args.message);
}
void MobAdsNetwork::HandleAdOpened(adsdk::BannerView*, const adsdk::AdEventArgs&) {
  Log::info("HandleAdOpened event received");
}
void MobAdsNetwork::HandleAdClosed(adsdk::BannerView*, const adsdk::AdEventArgs&) {
  Log::info("HandleAdClosed event received");
}
void MobAdsNetwork::HandleAdLeftApplication(adsdk::BannerView*, const adsdk::AdEventArgs&) {
  Log::info("HandleAdLeftApplication event received");
}

// --- Interstitials ------------------------------------------------------------------------------

bool MobAdsNetwork::interstitialUnitsMissing() {
  if (!InterstitialIds.empty()) return false;
  if (!reportedNoInterstitials_) {
    Log::error("InterstitialIds is empty: no interstitial is loaded");
    reportedNoInterstitials_ = true;
  }
  return true;
}

// Loads the unit at `id` without moving the rotation. An id out of range takes the next unit in
// rotation instead: with 3 units, the counter at 1 and id 5, the counter becomes 2 and that unit
// loads. The two overloads cannot call each other for ever, because the rotation passes an index
// within a list already known not to be empty.
void MobAdsNetwork::LoadInterstitial(int id) {
  if (interstitialUnitsMissing()) return;
  if (id < 0 || static_cast<size_t>(id) >= InterstitialIds.size()) {
    LoadInterstitial();
    return;
  }
  if (session().interstitial) {
    interstitialHandlers_.clear();
    session().interstitial->destroy();
  }
  interstitialRetryAt_ = -1;  // this load replaces any retry still waiting
  session().interstitial = std::make_shared<adsdk::InterstitialAd>(world(), InterstitialIds[static_cast<size_t>(id)]);
  handle(interstitialHandlers_, session().interstitial->loaded, &MobAdsNetwork::HandleInterstitialLoaded);
  handle(interstitialHandlers_, session().interstitial->failedToLoad, &MobAdsNetwork::HandleInterstitialFailedToLoad);
  handle(interstitialHandlers_, session().interstitial->opening, &MobAdsNetwork::HandleInterstitialOpened);
  handle(interstitialHandlers_, session().interstitial->closed, &MobAdsNetwork::HandleInterstitialClosed);
  handle(interstitialHandlers_, session().interstitial->leftApplication, &MobAdsNetwork::HandleInterstitialLeftApplication);
  session().interstitial->loadAd(CreateAdRequest());
}

void MobAdsNetwork::LoadInterstitial() {
  if (interstitialUnitsMissing()) return;
  interstitialCounter += 1;
  // With 3 units the counter runs 0, 1, 2 and then 3, which wraps to 0; from its initial -1 the
  // first step gives 0. The test for a negative value comes before the cast, which would turn it
  // into a huge index.
  if (interstitialCounter < 0 || static_cast<size_t>(interstitialCounter) >= InterstitialIds.size())
    interstitialCounter = 0;
  LoadInterstitial(interstitialCounter);
}

void MobAdsNetwork::ShowInterstitial() {
  // An ad that is not ready is skipped and the request is not remembered, so nothing pops up later
  // when the load completes.
  if (session().interstitial && session().interstitial->isLoaded()) session().interstitial->show();
}

void MobAdsNetwork::HandleInterstitialLoaded(adsdk::InterstitialAd* sender, const adsdk::AdEventArgs&) {
  Log::info("HandleInterstitialLoaded event received");
  // Only a successful load of the current ad ends the run of failures, so the next failure waits
  // the shortest delay again.
  if (sender == session().interstitial.get()) interstitialFailures_ = 0;
}

void MobAdsNetwork::HandleInterstitialFailedToLoad(adsdk::InterstitialAd* sender, const adsdk::AdEventArgs& args) {
  Log::info("HandleInterstitialFailedToLoad event received with message: " + args.message);
  // A failure of an ad already replaced must not schedule a retry, which would throw away the
  // newer load.
  if (sender != session().interstitial.get()) return;
  interstitialHandlers_.clear();
  // The next unit in rotation, after a pause that doubles with every failure in a row.
  interstitialRetryAt_ = world().time().realtimePrecise() + retryDelay(++interstitialFailures_);
}

void MobAdsNetwork::HandleInterstitialOpened(adsdk::InterstitialAd* sender, const adsdk::AdEventArgs&) {
  Log::info("HandleInterstitialOpened event received");
  if (sender == session().interstitial.get()) pauseForAd(session().interstitial);
}

void MobAdsNetwork::HandleInterstitialClosed(adsdk::InterstitialAd* sender, const adsdk::AdEventArgs&) {
  Log::info("HandleInterstitialClosed event received");
  if (sender != session().interstitial.get()) return;
  // Resumes before the next load, which destroys this ad; otherwise the pause would last until
  // onFrame noticed that the ad was gone.
  resumeAfterAd();
  interstitialHandlers_.clear();
  LoadInterstitial();
}

void MobAdsNetwork::HandleInterstitialLeftApplication(adsdk::InterstitialAd*, const adsdk::AdEventArgs&) {
  Log::info("HandleInterstitialLeftApplication event received");
}

// --- Rewarded -----------------------------------------------------------------------------------

void MobAdsNetwork::CreateAndLoadRewardedAd() {
  if (session().rewardedAd) {
    // The ad it replaces is let go whole: no handler left on it, nothing more loading.
    RemoveRewardedEvents();
    session().rewardedAd->destroy();
  }
  // This load stands in for any waiting retry, which would otherwise replace the new ad while it
  // was loading.
  rewardedRetryAt_ = -1;
  session().rewardedAd = std::make_shared<adsdk::RewardedAd>(world(), RewardedVideoId);
  handle(rewardedHandlers_, session().rewardedAd->loaded, &MobAdsNetwork::HandleRewardedAdLoaded);
  handle(rewardedHandlers_, session().rewardedAd->failedToLoad, &MobAdsNetwork::HandleRewardedAdFailedToLoad);
  handle(rewardedHandlers_, session().rewardedAd->opening, &MobAdsNetwork::HandleRewardedAdOpening);
  handle(rewardedHandlers_, session().rewardedAd->failedToShow, &MobAdsNetwork::HandleRewardedAdFailedToShow);
  handle(rewardedHandlers_, session().rewardedAd->earnedReward, &MobAdsNetwork::OnSuccess);
  handle(rewardedHandlers_, session().rewardedAd->closed, &MobAdsNetwork::HandleRewardedAdClosed);
  session().rewardedAd->loadAd(CreateAdRequest());
}

void MobAdsNetwork::RemoveRewardedEvents() { rewardedHandlers_.clear(); }

// Shows the rewarded ad if it is ready; otherwise Fail runs at once, within this call, and the
// request is not kept for later. With no ad object at all, the actions of an earlier call stay as
// they are. When there is one, the new pair replaces the earlier pair, which is dropped without
// running.
void MobAdsNetwork::ShowRewardedAd(AdAction Success, AdAction Fail) {
  if (!session().rewardedAd) {
    Fail();
    return;
  }
  successAction = std::move(Success);
  failAction = std::move(Fail);
  if (session().rewardedAd->isLoaded()) {
    session().rewardedAd->show();
    return;
  }
  runFailAction();
  Log::info("Rewarded ad is not ready yet");
}

void MobAdsNetwork::runFailAction() {
  // Taken out before it runs: an action runs at most once, and never after the other one.
  AdAction fail = std::move(failAction);
  // Both are emptied before the call, so that an action which itself asks for another ad does not
  // have its newly stored pair wiped afterwards.
  successAction = failAction = nullptr;
  fail();
}

void MobAdsNetwork::HandleRewardedAdLoaded(adsdk::RewardedAd* sender, const adsdk::AdEventArgs&) {
  Log::info("RewardedAdLoaded event received");
  if (sender == session().rewardedAd.get()) rewardedFailures_ = 0;
}

// Runs no caller's action, since ShowRewardedAd has already answered anyone who asked before the
// ad was loaded. It only drops the handlers and sets the retry time.
void MobAdsNetwork::HandleRewardedAdFailedToLoad(adsdk::RewardedAd* sender, const adsdk::AdEventArgs& args) {
  if (sender == session().rewardedAd.get()) {
    RemoveRewardedEvents();
    rewardedRetryAt_ = world().time().realtimePrecise() + retryDelay(++rewardedFailures_);
  }
  Log::info("RewardedAdFailedToLoad event received with message: " + args.message);
}

void MobAdsNetwork::HandleRewardedAdOpening(adsdk::RewardedAd* sender, const adsdk::AdEventArgs&) {
  Log::info("RewardedAdOpening event received");
  if (sender == session().rewardedAd.get()) pauseForAd(session().rewardedAd);
}

void MobAdsNetwork::HandleRewardedAdFailedToShow(adsdk::RewardedAd* sender, const adsdk::AdEventArgs& args) {
  if (sender == session().rewardedAd.get()) {
    RemoveRewardedEvents();
    // The ad's pause ends before the fail action, so the caller's code does not run under it. The
    // reload comes last and needs no delay, as it was the showing that failed, not the load.
    resumeAfterAd();
    runFailAction();
    CreateAndLoadRewardedAd();
  }
  Log::info("RewardedAdFailedToShow event received with message: " + args.message);
}

// Runs the success action while the ad may still be on screen; the pause is left for the closed
// event to end. Emptying both actions first means that a second reward event for the same showing
// runs nothing.
void MobAdsNetwork::OnSuccess(adsdk::RewardedAd* sender, const adsdk::Reward&) {
  if (sender != session().rewardedAd.get()) return;
  AdAction success = std::move(successAction);
  successAction = failAction = nullptr;
  success();
}

void MobAdsNetwork::HandleRewardedAdClosed(adsdk::RewardedAd* sender, const adsdk::AdEventArgs&) {
  if (sender == session().rewardedAd.get()) {
    RemoveRewardedEvents();
    resumeAfterAd();
    // Closing without a reward runs neither action, so a caller cannot count on hearing back. A
    // reward has to arrive before this event, because by now the handlers and the actions are
    // gone.
    successAction = failAction = nullptr;
    CreateAndLoadRewardedAd();
  }
  Log::info("RewardedAdClosed event received");
}

// --- Pause while a full-screen ad is up ---------------------------------------------------------

void MobAdsNetwork::pauseForAd(const std::shared_ptr<adsdk::Ad>& ad) {
  // Updated even when a pause is already held, so that onFrame watches the latest ad while the
  // single hold carries on.
  pausedBy_ = ad;
  if (adPause_.active()) return;
  // The ad covers everything: no scene change runs the game under it. What the other holders
  // ask for (the settings menu may have paused already) is what is left when it closes.
  adPause_ = engine::PauseArbiter::of(world()).hold("full-screen ad",
                                                    engine::PauseArbiter::Cover | engine::PauseArbiter::Silence);
}

// Ends only the ad's own hold. Callers use it without first checking that an ad had paused the
// game.
void MobAdsNetwork::resumeAfterAd() {
  pausedBy_.reset();
  adPause_.end();
}

double MobAdsNetwork::retryDelay(int failuresInARow) {
  // 1 s, 2 s, 4 s ... 60 s: a unit that keeps failing is asked about once a minute.
  int n = std::clamp(failuresInARow, 1, 16);
  // The first failure gives 1 * 2^0 = 1 s, the sixth 32 s, and the seventh 64 s, cut to 60. The
  // clamp on n treats 0 or less as the first failure and keeps the power at 2^15 or below, however
  // long the run of failures.
  return std::min(kRetryMaxSeconds, kRetryFirstSeconds * std::pow(2.0, n - 1));
}

// --- Store link ---------------------------------------------------------------------------------

std::string MobAdsNetwork::storeLink() const { return "market://details?id=" + engine::percentEncode(PackageName); }

void MobAdsNetwork::RateUs() {
  // As every link out of the game: the link rule, then the scene's parent gate.
  world().service<engine::LinksOut>().open(storeLink(), "MobAdsNetwork.RateUs", &object());
}
