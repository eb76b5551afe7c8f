// The record on every car of the carousel and of the road: the car's id and its mud overlays.
// In the carousel it also slides the car one place with its tyres turning and selects it.
//
// The car's children by index: 0 the car's button, 1 and 2 the tyres (animators with the states
// "TireForward" and "TireBackward"); the car itself carries an audio source (its own sound).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Image.h"

class CarData : public engine::Behaviour {
 public:
  /// Distance between two places of the carousel (local x units).
  static constexpr float kPlace = 2000;
  /// How long one slide takes, and its delay (seconds).
  static constexpr float kSlideTime = 3;
  static constexpr float kSlideDelay = 0.08f;

  /// The car's id: its index in every scene's car list.
  int carID = 0;
  /// The car's mud overlays, made more opaque by the road's mud patches.
  std::vector<engine::Ref<engine::Image>> mud;

  /// One place forward (x + 2000) with the tyres playing "TireForward".
  void MoveForward();
  /// One place back (x - 2000) with the tyres playing "TireBackward".
  void MoveBackward();
  /// The car's button: this car becomes the chosen one.
  void CarSelection();

  ENGINE_CLONEABLE(CarData)
  static void reflect(engine::Fields<CarData>& f) { f.field("carID", &CarData::carID).field("mud", &CarData::mud); }

 private:
  void slide(float offset, const std::string& tyreState);
  void slideEnded();
  void setButtonInteractable(bool on);
};
