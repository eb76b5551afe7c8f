/*
 * Carries clicks on the carousel's buttons to the row or to a single car. The arrows go to
 * LevelSelection, which moves all cars, while Choose and Play end in CarSelection on one CarData.
 * Both of these lock the row before they look for the car, so no further move or choice can start
 * during the scene change.
 */
#include "game/road/CarouselButton.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/road/CarData.h"
#include "game/road/LevelSelection.h"

ENGINE_COMPONENT(CarouselButton, engine::Behaviour)

void CarouselButton::onCreate() {
  if (auto* b = getComponent<engine::Button>()) {
    listen(b->onClick, &CarouselButton::clicked);  // heard only while this binding is enabled
  } else {
    engine::Log::error("CarouselButton needs a Button on the same object", &object());
  }
}

namespace {

// Switches the Button components off rather than clearing interactable, because
// LevelSelection::onFrame rewrites that flag on the arrows each frame and a car sets it again on
// its own button when a slide ends. Either would undo a lock made through the flag.
void lockRow(LevelSelection& ls) {
  for (engine::Button* b : {ls.btnLeft.get(), ls.btnRight.get()})
    if (b) b->setEnabled(false);
  for (const auto& ref : ls.cars) {
    engine::Object* car = ref.get();
    engine::Object* button = car ? car->child(0) : nullptr;
    if (auto* b = button ? button->getComponent<engine::Button>() : nullptr) b->setEnabled(false);
  }
}

}  // namespace

void CarouselButton::clicked() {
  if (action == Choose || action == Play) {
    // The scene changes once the fade is over: the row must not slide away, nor another choice
    // start, meanwhile. (The click being delivered goes on.)
    if (LevelSelection* ls = LevelSelection::onMainCamera(world())) lockRow(*ls);
  }
  if (action == Choose) {
    // The button is child 0 of its car, so the car's record sits on the parent. This path returns
    // before the lookup below and needs no LevelSelection.
    engine::Object* car = object().parent();
    CarData* data = car ? car->getComponent<CarData>() : nullptr;
    if (data) {
      data->CarSelection();
    } else {
      engine::Log::error("CarouselButton: this car button's parent has no CarData", &object());
    }
    return;
  }
  LevelSelection* ls = LevelSelection::onMainCamera(world());
  if (!ls) {
    engine::Log::error("CarouselButton: no LevelSelection on the main camera", &object());
    return;
  }
  if (action == Forward) {
    ls->MoveForward();
  } else if (action == Backward) {
    ls->MoveBackward();
  } else {
    // The middle car is found by its position, not through carsCounter, so the order of the cars
    // list doesn't matter. The first car at x 0 is taken, and if none stands there selectedCar
    // keeps its value.
    for (const auto& ref : ls->cars) {
      engine::Object* car = ref.get();
      CarData* data = car ? car->getComponent<CarData>() : nullptr;
      if (data && car->transform().localPosition().x == 0) {
        data->CarSelection();
        return;
      }
    }
    engine::Log::error("CarouselButton: no car stands in the middle", &object());
  }
}
