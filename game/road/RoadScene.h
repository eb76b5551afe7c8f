// The road scene's controller: activates the chosen car, puts the camera at the left end of the
// background and pans it to the right end in 17 s while the car's sound fades; then the tyres
// stop turning, the next-scene button shows, and the player may pan the road by dragging.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"

class RoadScene : public engine::Behaviour {
 public:
  /// Seconds from the scene's start to the drive, and of the drive and of the sound's fade.
  static constexpr float kStartDelay = 0.1f;
  static constexpr float kDriveTime = 17;
  static constexpr float kFadeTime = 32;

  /// The road cars, indexed by LevelSelection::selectedCar; all start inactive.
  std::vector<engine::Ref<engine::Object>> cars;
  /// The active road car.
  engine::Ref<engine::Object> car;
  /// The button that leads on; shown when the drive ends.
  engine::Ref<engine::Object> next;
  /// The scene camera; its object carries the CameraController whose limits bound the drive.
  engine::Ref<engine::Camera> camera;

  /// Starts the drive (0.1 s after the scene starts).
  void SceneStart();

  int chosenCar() const { return myCar; }
  /// The drive has ended (the camera reached the right end).
  bool driveEnded() const { return ended_; }

  void onStart() override;
  /// After the drive: a screen of a new shape moves the car to where the drive ends on it, at
  /// the car wash, as a start on that screen would have left it.
  void onFrame() override;

  ENGINE_CLONEABLE(RoadScene)
  static void reflect(engine::Fields<RoadScene>& f) {
    f.field("cars", &RoadScene::cars).field("car", &RoadScene::car).field("next", &RoadScene::next).field("camera", &RoadScene::camera);
  }

 private:
  void driveEnd();

  int myCar = 0;
  bool ended_ = false;
  float parkedAt_ = 0;  // the camera's right end the car was parked for
};
