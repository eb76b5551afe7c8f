// Scene changes from the scenes' buttons. nextButtonClickEvent freezes and hides the settings
// menu and the scene's control buttons, records whether the coming loading screen may show an
// interstitial, waits the fader's FadingSpeed in real seconds and then loads "Loading", leaving
// the real target in nextScene for the loading screen. nextButtonClickButtonWithoutLoading goes
// straight to its target with a click and a particle burst.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/core/Registration.h"
#include "engine/core/Routine.h"
#include "game/session/GameSession.h"

class NextButtonEventClick : public engine::Behaviour {
 public:
  /// The most recently started one (set before its first frame).
  static engine::Ref<NextButtonEventClick>& instance(engine::World& world) { return GameSession::of(world).instance<NextButtonEventClick>(); }
  /// The scene the loading screen loads; empty until the first change. Survives scene loads.
  static std::string& nextScene(engine::World& world) { return GameSession::of(world).nextScene; }

  /// Whether the loading screen after this object's scene change may show an interstitial.
  bool showAdInNextScene = false;

  /// The scene change through the loading screen.
  void nextButtonClickEvent(const std::string& scene);
  /// The change routine alone, without freezing the menu or setting the ad flag.
  void goToNextScene(const std::string& scene);
  /// Loads `scene` at once with the pressed button's sound and the "Button Particles" burst.
  void nextButtonClickButtonWithoutLoading(const std::string& scene);

  void onBuilt() override;
  void onStart() override;
  void onSceneLoaded() override;

  static void reflect(engine::Fields<NextButtonEventClick>& f) {
    f.field("showAdInNextScene", &NextButtonEventClick::showAdInNextScene);
  }

 private:
  /// The change keeps the game running until its scene has gone (a menu's pause gives way to
  /// it; a full-screen ad does not).
  void keepRunning();
  engine::Registration change_;
  /// Waits the fader's FadingSpeed in real seconds, stores the target and loads "Loading".
  engine::Routine NextScene(std::string scene);
};
