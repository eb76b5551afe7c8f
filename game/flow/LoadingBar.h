// Drives the "Loading" scene: fills its bar at 0.4 per second of game time, shows the share in
// a label, on every second loading screen of a run (when the leaving scene allowed it and the
// device is online) asks for an interstitial once the bar passes 30 %, and when the bar is full
// fades out, hides the banner and loads NextButtonEventClick::nextScene.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/session/GameSession.h"

class MobAdsNetwork;

class LoadingBar : public engine::Behaviour {
 public:
  /// The progress bar, drawn filled to its fill amount; the scene gives the starting fill.
  engine::Ref<engine::Image> fillBar;
  /// The progress label.
  engine::Ref<engine::Text> text;

  /// Loading screens shown in this run, counted before the first frame of each.
  static int& addcount(engine::World& world) { return GameSession::of(world).addcount; }

  /// Filling speed, fill amount per second of game time.
  static constexpr float kFillPerSecond = 0.4f;

  void onCreate() override;
  void onStart() override;
  void onFrame() override;

  // Read-only state for tests.
  bool checkState() const { return check; }
  bool adShowedState() const { return adShowed; }

  static void reflect(engine::Fields<LoadingBar>& f) {
    f.field("fillBar", &LoadingBar::fillBar).field("text", &LoadingBar::text);
  }

 private:
  /// Covers the screen, waits the fade in real seconds, hides the banner and loads `scene`.
  engine::Routine fadeAndLoad(std::string scene);
  /// The run's advertising manager, or nullptr (with a warning) when the run has none.
  MobAdsNetwork* adsManager() const;

  /// True until the fade-and-load routine has been started.
  bool check = true;
  /// An interstitial has been asked for on this screen.
  bool adShowed = false;
};
