// Binds a UI button on the same object to a scene change of NextButtonEventClick, with the
// target scene's name. (Scene files hold no method calls, so this small binding sits on each
// button.) It uses the NextButtonEventClick on its own object, so each button can say whether
// the loading screen after it may show an interstitial (showAdInNextScene); without one there,
// NextButtonEventClick::instance.
//
//   {"type": "NextButtonEventClick", "showAdInNextScene": true},
//   {"type": "SceneButton", "mode": "Loading", "scene": "Road"}
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

class NextButtonEventClick;

class SceneButton : public engine::Behaviour {
 public:
  enum Mode : unsigned {
    /// nextButtonClickEvent: freeze the settings menu, set the ad flag, go through "Loading".
    Loading,
    /// goToNextScene: only the change routine through "Loading".
    GoTo,
    /// nextButtonClickButtonWithoutLoading: straight to the scene.
    Direct,
  };
  Mode mode = Loading;
  std::string scene;

  /// What a click does.
  void clicked();
  /// The scene changer this button uses, or nullptr.
  NextButtonEventClick* changer() const;

  void onStart() override;

  static void reflect(engine::Fields<SceneButton>& f) {
    f.field("mode", &SceneButton::mode).field("scene", &SceneButton::scene).namesScene();
  }
};

template <>
struct engine::EnumNames<SceneButton::Mode> {
  static const std::vector<std::string>& names() {
    static const std::vector<std::string> n{"Loading", "GoTo", "Direct"};
    return n;
  }
};
