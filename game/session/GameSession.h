// The run's state: what the game's behaviours share across scenes (the chosen car, the scene the
// loading screen goes to, the ads, the music setting, the behaviours' `instance` fields). It is
// a service of the world, made with the world's first use of it and kept across every scene
// load, so two worlds in one process never see each other's run and a new world starts clean.
//
// The behaviours keep their own names for these values (LevelSelection::selectedCar(world),
// MainMenu::instance(world), ...): those accessors read this service.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace adsdk {
class BannerView;
class InterstitialAd;
class RewardedAd;
}  // namespace adsdk

class GameSession : public engine::Service {
 public:
  explicit GameSession(engine::World&) {}
  static GameSession& of(engine::World& world) { return world.service<GameSession>(); }

  /// The behaviour of kind T that made itself the one of the run (its `instance` field). Empty
  /// until one does, and again once it is destroyed.
  template <class T>
  engine::Ref<T>& instance() {
    std::any& slot = instances_[std::type_index(typeid(T))];
    if (!slot.has_value()) slot = engine::Ref<T>();
    return *std::any_cast<engine::Ref<T>>(&slot);
  }

  // --- The road and the workshop --------------------------------------------------------------
  /// Id of the chosen car (LevelSelection::selectedCar).
  int selectedCar = 0;
  /// Photos of this run (CarPhoto::lastSaved, CarPhoto::saved).
  std::string lastSavedPhoto;
  int savedPhotos = 0;

  // --- Scene flow -----------------------------------------------------------------------------
  /// The scene the loading screen loads (NextButtonEventClick::nextScene).
  std::string nextScene;
  /// The coming loading screen may show an interstitial (GeneralFunctions::showAd).
  bool showAd = false;
  /// Loading screens shown in this run (LoadingBar::addcount).
  int addcount = 0;
  /// The music setting of this run (SettingPanel::playMusic); every launch starts with music on.
  bool playMusic = true;
  /// While false the settings button does nothing (SettingPanel::canTapSettings).
  bool canTapSettings = false;

  // --- The touch hub --------------------------------------------------------------------------
  /// The background's half extents (MainScript::maxHeightFromCenter, maxWidthFromCenter).
  float maxHeightFromCenter = 0;
  float maxWidthFromCenter = 0;
  /// The hub's three touch events.
  engine::Event<engine::Vec3> OnMouseDown;
  engine::Event<> OnMouseMoved;
  engine::Event<> OnMouseEnded;
  /// Flags and values of the touch-point tracker and the camera controller.
  engine::Vec3 itemMoverPreviousPosition;
  bool itemMoverStop = false;
  bool cameraControllerStop = false;

  // --- Ads ------------------------------------------------------------------------------------
  /// The current ads (MobAdsNetwork::bannerView, interstitial, rewardedAd).
  std::shared_ptr<adsdk::BannerView> bannerView;
  std::shared_ptr<adsdk::InterstitialAd> interstitial;
  std::shared_ptr<adsdk::RewardedAd> rewardedAd;
  /// The SDK has reported its start-up complete (MobAdsNetwork::initialized).
  bool adsInitialized = false;

 private:
  std::unordered_map<std::type_index, std::any> instances_;
};
