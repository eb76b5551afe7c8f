/*
 * Steps the car row between places 0 and 3 and locks the arrows while it moves. A move plays the
 * chime, locks the buttons through setSliding(), updates carsCounter and then starts the slide of
 * each car. The cars report back to slideEnded(), where the first report unlocks and later ones
 * find sliding_ already false. The row needs at least one car with a CarData, since that report
 * ends the lock.
 */
#include "game/road/LevelSelection.h"

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/road/CarData.h"

ENGINE_COMPONENT(LevelSelection, engine::Behaviour)

std::vector<std::string> LevelSelection::chosenCarPath(engine::World& world, const nlohmann::json& fields) {
  const auto cars = fields.find("cars");
  const int i = selectedCar(world);
  // The sign is tested before the cast to size_t, which would turn a negative index into a huge
  // one. With four paths, car 2 gives the third path and car 4 an empty list.
  if (cars == fields.end() || !cars->is_array() || i < 0 || i >= static_cast<int>(cars->size()) ||
      !(*cars)[static_cast<std::size_t>(i)].is_string())
    return {};
  return {(*cars)[static_cast<std::size_t>(i)].get<std::string>()};
}


namespace {

void playChime(engine::World& world, const engine::Object& context) {
  engine::Object* chime = world.find("Chime");
  auto* source = chime ? chime->getComponent<engine::AudioSource>() : nullptr;
  if (source) {
    source->play();
  } else {
    engine::Log::error("LevelSelection: the scene has no object \"Chime\" with an audio source", &context);
  }
}

template <class F>
void forEachCar(const std::vector<engine::Ref<engine::Object>>& cars, const engine::Object& context, F f) {
  for (const auto& ref : cars) {
    engine::Object* car = ref.get();
    CarData* data = car ? car->getComponent<CarData>() : nullptr;
    if (data) {
      f(*data);
    } else {
      engine::Log::error("LevelSelection: a car of the row has no CarData", &context);
    }
  }
}

}  // namespace

LevelSelection* LevelSelection::onMainCamera(engine::World& world) {
  engine::Camera* cam = engine::Camera::main(world);
  return cam ? cam->object().getComponent<LevelSelection>() : nullptr;
}

void LevelSelection::onStart() { selectedCar(world()) = 0; }

void LevelSelection::onFrame() {
  // Without this return the next frame would enable the arrows again in mid-slide.
  if (sliding_) return;
  if (engine::Button* b = btnRight.get()) b->interactable = carsCounter != 3;
  if (engine::Button* b = btnLeft.get()) b->interactable = carsCounter != 0;
}

void LevelSelection::setSliding(bool on) {
  // The arrows stay in view while the row slides (a child sees where they are), greyed by
  // their buttons' disabled tint and taking no press until the row stops.
  sliding_ = on;
  engine::Object* layer = buttonsCanvas.get();
  if (!layer) return;
  for (engine::Button* b : layer->getComponentsInChildren<engine::Button>(true)) b->interactable = !on;
  // Needs sliding_ already false to get past onFrame's guard. At place 3 the loop has just enabled
  // btnRight, and this call turns it off again.
  if (!on) onFrame();  // each arrow as the row's place says
}

void LevelSelection::slideEnded() {
  if (sliding_) setSliding(false);
}

void LevelSelection::MoveForward() {
  if (carsCounter > 2) return;
  playChime(world(), object());
  setSliding(true);
  // Counted as the slide starts, so position() already gives the new place while the cars move.
  ++carsCounter;
  forEachCar(cars, object(), [](CarData& c) { c.MoveForward(); });
}

void LevelSelection::MoveBackward() {
  if (carsCounter < 1) return;
  playChime(world(), object());
  setSliding(true);
  --carsCounter;
  forEachCar(cars, object(), [](CarData& c) { c.MoveBackward(); });
}
