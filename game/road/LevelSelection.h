// The car carousel's controller on the main camera: the arrow buttons slide the whole row of
// cars one place sideways, and the run-wide selectedCar carries the chosen car's id to the road
// and the workshop.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Button.h"
#include "game/session/GameSession.h"

class LevelSelection : public engine::Behaviour {
 public:
  /// Id of the chosen car (the carID of its CarData), 0 at start-up and again whenever a
  /// carousel starts; indexes the car lists of the road and workshop scenes. Never saved.
  static int& selectedCar(engine::World& world) { return GameSession::of(world).selectedCar; }
  /// The chosen car's entry in the "cars" list of a scene file's component (the road's and the
  /// workshop's controllers switch that car on as they start): its object path, or nothing.
  static std::vector<std::string> chosenCarPath(engine::World& world, const nlohmann::json& fields);

  /// The cars of the row, each with a CarData.
  std::vector<engine::Ref<engine::Object>> cars;
  /// The layer holding the arrow buttons; in view while the cars move, its buttons greyed and
  /// taking no press.
  engine::Ref<engine::Object> buttonsCanvas;
  /// Moves the row forward / back.
  engine::Ref<engine::Button> btnRight;
  engine::Ref<engine::Button> btnLeft;

  /// One place forward (btnRight); nothing at the last place.
  void MoveForward();
  /// One place back (btnLeft); nothing at the first place.
  void MoveBackward();

  /// How many places the row has moved forward: 0 to 3.
  int position() const { return carsCounter; }
  /// A slide is under way: the arrow layer's buttons stay on screen, dimmed and taking no press.
  bool sliding() const { return sliding_; }
  /// The first car to end its slide gives the buttons back (CarData calls it).
  void slideEnded();
  /// The LevelSelection on the main camera object, or nullptr.
  static LevelSelection* onMainCamera(engine::World& world);

  void onStart() override;
  void onFrame() override;

  ENGINE_CLONEABLE(LevelSelection)
  static void reflect(engine::Fields<LevelSelection>& f) {
    f.field("cars", &LevelSelection::cars)
        .field("buttonsCanvas", &LevelSelection::buttonsCanvas)
        .field("btnRight", &LevelSelection::btnRight)
        .field("btnLeft", &LevelSelection::btnLeft);
  }

 private:
  int carsCounter = 0;
  bool sliding_ = false;
  void setSliding(bool on);
};
