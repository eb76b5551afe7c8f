#include "game/road/RoadScene.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTweens.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/fx/Animator.h"
#include "engine/tween/Tween.h"
#include "game/input/CameraController.h"
#include "game/road/LevelSelection.h"

ENGINE_COMPONENT(RoadScene, engine::Behaviour)

using engine::Object;
using engine::Vec3;

namespace {

CameraController* controllerOf(engine::Camera* cam) {
  return cam ? cam->object().getComponent<CameraController>() : nullptr;
}

}  // namespace

void RoadScene::onStart() {
  myCar = LevelSelection::selectedCar(world());
  // The drive owns the camera until it ends: no drag may pan it meanwhile.
  if (CameraController* cc = controllerOf(camera.get())) cc->allowPan = false;
  engine::Ref<RoadScene> self(this);
  invokeAfter(kStartDelay, [self] {
    if (RoadScene* rs = self.get()) rs->SceneStart();
  });
}

void RoadScene::SceneStart() {
  engine::Camera* cam = camera.get();
  CameraController* cc = controllerOf(cam);
  // The controller's limits define the drive, so without it no car is activated and driveEnd is
  // not reached.
  if (!cc) {
    engine::Log::error("RoadScene: the camera has no CameraController; the drive cannot start", &object());
    return;
  }
  engine::Transform& camT = cam->transform();
  const Vec3 camWorld = camT.position();
  camT.setLocalPosition({cc->minimum_CameraX, camWorld.y, camWorld.z});

  int index = myCar;
  // With three cars, id 3 is logged and becomes index 0. An empty list gives an empty handle, and
  // the camera then makes its move without a car.
  if (index < 0 || index >= static_cast<int>(cars.size())) {
    engine::Log::error("RoadScene: no car " + std::to_string(myCar) + " in the road's car list; driving car 0", &object());
    index = 0;
  }
  car = index < static_cast<int>(cars.size()) ? cars[static_cast<size_t>(index)] : engine::Ref<Object>();
  if (Object* c = car.get()) {
    const Vec3 p = c->transform().localPosition();
    c->transform().setLocalPosition({0, p.y, 0});
    c->setActive(true);
  } else {
    engine::Log::error("RoadScene: the road's car list has no car to drive", &object());
  }

  auto& tweens = world().service<engine::Tweens>();
  Object* sound = world().find("Car Sound");
  auto* source = sound ? sound->getComponent<engine::AudioSource>() : nullptr;
  if (source) {
    // The fade lasts 32 s against the drive's 17, so it is still running when the camera arrives.
    engine::tweenVolume(tweens, *source, 0, kFadeTime);
  } else {
    engine::Log::error("RoadScene: the scene has no object \"Car Sound\" with an audio source", &object());
  }

  engine::Ref<RoadScene> self(this);
  engine::tweenMoveX(tweens, camT, cc->maximum_CameraX, kDriveTime).setEase(engine::Ease::Linear).onComplete([self] {
    if (RoadScene* rs = self.get()) rs->driveEnd();
  });
}

void RoadScene::onFrame() {
  if (!ended_) return;
  CameraController* cc = controllerOf(camera.get());
  Object* c = car.get();
  if (!cc || !c || cc->maximum_CameraX == parkedAt_) return;
  const Vec3 p = c->transform().position();
  c->transform().setPosition({p.x + cc->maximum_CameraX - parkedAt_, p.y, p.z});
  parkedAt_ = cc->maximum_CameraX;
}

void RoadScene::driveEnd() {
  ended_ = true;
  if (Object* c = car.get()) {
    for (int i = 1; i <= 2; ++i) {
      Object* tyre = c->child(i);
      if (auto* anim = tyre ? tyre->getComponent<engine::Animator>() : nullptr) anim->setEnabled(false);
    }
    // The screen may have changed shape during the drive: the view ends at the right end it
    // has now, with the car in it.
    if (engine::Camera* cam = camera.get())
      if (CameraController* cc = controllerOf(cam)) {
        const Vec3 at = cam->transform().position();
        cam->transform().setPosition({cc->maximum_CameraX, at.y, at.z});
        parkedAt_ = cc->maximum_CameraX;
      }
    // The drive carried the car on the camera. From here on a drag pans the camera alone, to
    // look back along the road: the car keeps its place at the car wash, its wheels still.
    c->transform().setParent(nullptr, true);
  }
  if (Object* n = next.get()) n->setActive(true);
  if (CameraController* cc = controllerOf(camera.get())) cc->allowPan = true;
}
