#include "game/ads/MobAdsNetwork.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"

ENGINE_COMPONENT(MobAdsNetwork, engine::Behaviour)

engine::Ref<MobAdsNetwork> MobAdsNetwork::instance;
std::shared_ptr<adsdk::BannerView> MobAdsNetwork::bannerView;
std::shared_ptr<adsdk::InterstitialAd> MobAdsNetwork::interstitial;
std::shared_ptr<adsdk::RewardedAd> MobAdsNetwork::rewardedAd;
bool MobAdsNetwork::initialized = false;
std::string MobAdsNetwork::outputMessage;

void MobAdsNetwork::onCreate() {
  if (!instance) {
    world().keepAcrossLoads(object());
    instance = this;
    return;
  }
  // A later scene brought a second manager: it goes before any of its other steps run.
  world().destroy(object());
}

void MobAdsNetwork::onStart() {
  if (instance && initialized) return;
  if (PackageName == "")
    engine::Log::error("Enter a valid package name in inspector view!");
  else
    engine::Log::info("Package Name IS :" + PackageName);
}

void MobAdsNetwork::onDestroy() {}

void MobAdsNetwork::InitializeAds() {
  if (initialized) return;
}

adsdk::AdRequest MobAdsNetwork::CreateAdRequest() {
  adsdk::AdRequest::Builder builder;
  builder.addKeyword("game");
  if (world().prefs().getInt("ConsentSet", 0) != 1) builder.addExtra("npa", "1");
  builder.setChildDirected(childDirected);
  return builder.build();
}

void MobAdsNetwork::loadBanner() {}
void MobAdsNetwork::showBanner() {}
void MobAdsNetwork::HideBanner() {}
void MobAdsNetwork::LoadInterstitial(int) {}
void MobAdsNetwork::LoadInterstitial() {}
void MobAdsNetwork::ShowInterstitial() {}
void MobAdsNetwork::CreateAndLoadRewardedAd() {}

void MobAdsNetwork::ShowRewardedAd(AdAction Success, AdAction Fail) {
  (void)Success;
  if (!rewardedAd) {
    Fail();
    return;
  }
}

void MobAdsNetwork::RemoveRewardedEvents() {}
void MobAdsNetwork::RateUs() {}

void MobAdsNetwork::HandleAdLoaded(adsdk::BannerView*, const adsdk::AdEventArgs&) {}
void MobAdsNetwork::HandleAdFailedToLoad(adsdk::BannerView*, const adsdk::AdEventArgs&) {}
void MobAdsNetwork::HandleAdOpened(adsdk::BannerView*, const adsdk::AdEventArgs&) {}
void MobAdsNetwork::HandleAdClosed(adsdk::BannerView*, const adsdk::AdEventArgs&) {}
void MobAdsNetwork::HandleAdLeftApplication(adsdk::BannerView*, const adsdk::AdEventArgs&) {}
void MobAdsNetwork::HandleInterstitialLoaded(adsdk::InterstitialAd*, const adsdk::AdEventArgs&) {}
void MobAdsNetwork::HandleInterstitialFailedToLoad(adsdk::InterstitialAd*, const adsdk::AdEventArgs&) {}
void MobAdsNetwork::HandleInterstitialOpened(adsdk::InterstitialAd*, const adsdk::AdEventArgs&) {}
void MobAdsNetwork::HandleInterstitialClosed(adsdk::InterstitialAd*, const adsdk::AdEventArgs&) {}
void MobAdsNetwork::HandleInterstitialLeftApplication(adsdk::InterstitialAd*, const adsdk::AdEventArgs&) {}
void MobAdsNetwork::HandleRewardedAdLoaded(adsdk::RewardedAd*, const adsdk::AdEventArgs&) {}
void MobAdsNetwork::HandleRewardedAdFailedToLoad(adsdk::RewardedAd*, const adsdk::AdEventArgs&) {}
void MobAdsNetwork::HandleRewardedAdOpening(adsdk::RewardedAd*, const adsdk::AdEventArgs&) {}
void MobAdsNetwork::HandleRewardedAdFailedToShow(adsdk::RewardedAd*, const adsdk::AdEventArgs&) {}
void MobAdsNetwork::OnSuccess(adsdk::RewardedAd*, const adsdk::Reward&) {}
void MobAdsNetwork::HandleRewardedAdClosed(adsdk::RewardedAd*, const adsdk::AdEventArgs&) {}
