// Binds a UI button on the same object to the carousel: the arrows move the row, a car's own
// button (the car's child 0) chooses that car, and the play button chooses the car standing in
// the middle. The scene change that follows a choice is a SceneButton next to it on the button.
// (Scene files hold no method calls, so this small binding sits on each button.)
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

class CarouselButton : public engine::Behaviour {
 public:
  enum Action : unsigned {
    /// LevelSelection.MoveForward.
    Forward,
    /// LevelSelection.MoveBackward.
    Backward,
    /// CarData.CarSelection of the car whose child 0 this button is.
    Choose,
    /// CarData.CarSelection of the car at x 0, so the car shown is the car that drives.
    Play,
  };
  Action action = Forward;

  /// What a click does.
  void clicked();

  void onCreate() override;

  ENGINE_CLONEABLE(CarouselButton)
  static void reflect(engine::Fields<CarouselButton>& f) { f.field("action", &CarouselButton::action); }
};

template <>
struct engine::EnumNames<CarouselButton::Action> {
  static const std::vector<std::string>& names() {
    static const std::vector<std::string> n{"Forward", "Backward", "Choose", "Play"};
    return n;
  }
};
