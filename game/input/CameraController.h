// The camera controller on the main camera's object: works out before its first frame how far
// left and right the camera may go so that the view never leaves the touch hub's background,
// and pans the camera by dragging once panning is allowed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "game/session/GameSession.h"

class CameraController : public engine::Behaviour {
 public:
  /// Set when the controller is created; no behaviour reads it.
  static engine::Ref<CameraController>& instance(engine::World& world) { return GameSession::of(world).instance<CameraController>(); }
  /// Blocks the touch handlers when true; nothing sets it, so it stays false.
  static bool& stop(engine::World& world) { return GameSession::of(world).cameraControllerStop; }

  /// Set true when the controller is created; no behaviour reads it.
  bool isTouchEnabled = false;
  /// Configuration flag from the scene; no behaviour reads it.
  bool stopCamera = false;
  /// Leftmost and rightmost camera x (world units) that keep the view on the background.
  float minimum_CameraX = 0;
  float maximum_CameraX = 0;
  /// True between the start and the end of an accepted touch.
  bool onTouchMove = false;
  /// Drags pan the camera only while this is on. The road turns it off for its drive (the
  /// drive owns the camera until it ends) and back on when the drive is over.
  bool allowPan = true;

  /// Recomputes minimum_CameraX and maximum_CameraX from the hub's background, the camera's
  /// orthographic size and the screen's aspect. Runs before the first frame; a scene may call it
  /// again. Without a live hub, a background sprite or a screen height the limits stay as they
  /// were (logged).
  void SetCameraRelatedSettings();

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onStart() override;
  /// A screen of a new shape (a live resize, a turned phone) gets new limits; a camera at the
  /// right end stays at the end, any other is kept within them.
  void onFrame() override;

  ENGINE_CLONEABLE(CameraController)
  static void reflect(engine::Fields<CameraController>& f) {
    f.field("stopCamera", &CameraController::stopCamera)
        .field("minimum_CameraX", &CameraController::minimum_CameraX)
        .field("maximum_CameraX", &CameraController::maximum_CameraX)
        .field("allowPan", &CameraController::allowPan);
  }

 private:
  // Touch handlers, subscribed to the hub's events while the controller is enabled.
  void OnTouchBegin(engine::Vec3 mousePosition);
  void OnTouchMoved();
  void OnTouchEnded();

  engine::Ref<engine::Camera> myCamera;
  engine::Vec3 TouchStartingPosition;
  engine::Vec3 currentTouchPosition;
  engine::Vec3 CameraStartingPostion;
  engine::Ref<engine::Object> bgTransform;
  [[maybe_unused]] int currentFingerID = 0;
  /// The pan tween of the last move: each move replaces it.
  engine::TweenRef panTween_;
  /// The screen the limits were worked out for.
  engine::Vec2i limitsScreen_;
};
