/*
 * Slides one car of the carousel by a tween and stores the chosen car's id for the run. Both move
 * methods go through slide(), which locks the car's own button, starts the tyres and tweens local
 * x. The tween's end calls slideEnded(), which unlocks that button and reports to the
 * LevelSelection on the main camera, so that the arrows come back.
 */
#include "game/road/CarData.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/fx/Animator.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "game/road/LevelSelection.h"

ENGINE_COMPONENT(CarData, engine::Behaviour)

void CarData::MoveForward() { slide(kPlace, "TireForward"); }

void CarData::MoveBackward() { slide(-kPlace, "TireBackward"); }

void CarData::CarSelection() {
  LevelSelection::selectedCar(world()) = carID;
  engine::Log::info(std::to_string(LevelSelection::selectedCar(world())));
}

void CarData::setButtonInteractable(bool on) {
  engine::Object* child = object().child(0);
  auto* button = child ? child->getComponent<engine::Button>() : nullptr;
  if (button) {
    button->interactable = on;
  } else {
    engine::Log::error("CarData: the car's child 0 has no button", &object());
  }
}

void CarData::slide(float offset, const std::string& tyreState) {
  setButtonInteractable(false);
  std::vector<engine::Animator*> tyres;
  for (int i = 1; i <= 2; ++i) {
    engine::Object* tyre = object().child(i);
    auto* anim = tyre ? tyre->getComponent<engine::Animator>() : nullptr;
    // A missing tyre animator is logged and skipped, so the car still slides and stays in step
    // with the row.
    if (!anim) {
      engine::Log::error("CarData: the car's child " + std::to_string(i) + " has no tyre animator", &object());
      continue;
    }
    anim->setEnabled(true);
    anim->rebind();
    tyres.push_back(anim);
  }
  for (engine::Animator* anim : tyres) anim->play(tyreState);

  // The goal is measured from where the car stands now, so a slide must begin at rest: from x
  // -2000 with offset 2000 it ends at 0.
  const float end = transform().localPosition().x + offset;
  engine::Ref<CarData> self(this);
  engine::tweenLocalMoveX(world().service<engine::Tweens>(), transform(), end, kSlideTime)
      .setDelay(kSlideDelay)
      .setEase(engine::Ease::Linear)
      .onComplete([self] {
        if (CarData* c = self.get()) c->slideEnded();
      });
}

// The middle is found by exact equality with 0, so the cars have to stand whole multiples of
// kPlace from it.
void CarData::slideEnded() {
  // Only the car that stops in the middle place speaks.
  if (transform().localPosition().x == 0) {
    if (auto* sound = getComponent<engine::AudioSource>()) sound->play();
  }
  setButtonInteractable(true);
  LevelSelection* ls = LevelSelection::onMainCamera(world());
  engine::Object* layer = ls ? ls->buttonsCanvas.get() : nullptr;
  if (layer) {
    layer->setActive(true);
    ls->slideEnded();
  } else {
    engine::Log::error("CarData: no LevelSelection with a buttonsCanvas on the main camera", &object());
  }
}
