#include "game/input/CameraController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/EventSystem.h"
#include "game/input/MainScript.h"

ENGINE_COMPONENT(CameraController, engine::Behaviour)

using engine::Vec3;


void CameraController::onCreate() {
  instance(world()) = this;
  isTouchEnabled = true;
}

void CameraController::onEnable() {
  MainScript::subscribeMouseDown(this, &CameraController::OnTouchBegin);
  MainScript::subscribeMouseMoved(this, &CameraController::OnTouchMoved);
  MainScript::subscribeMouseEnded(this, &CameraController::OnTouchEnded);
}

void CameraController::onDisable() {
  MainScript::unsubscribeMouseDown(this, &CameraController::OnTouchBegin);
  MainScript::unsubscribeMouseMoved(this, &CameraController::OnTouchMoved);
  MainScript::unsubscribeMouseEnded(this, &CameraController::OnTouchEnded);
  onTouchMove = false;
}

void CameraController::onStart() {
  myCamera = engine::Camera::main(world());
  SetCameraRelatedSettings();
}

void CameraController::SetCameraRelatedSettings() {
  MainScript* hub = MainScript::instance(world()).get();
  if (!hub || !hub->attached() || !hub->object().activeInHierarchy()) {
    engine::Log::error("CameraController: the scene has no live touch hub (MainScript); the camera limits stay as they were",
                       &object());
    return;
  }
  bgTransform = hub->bgTransform;
  engine::Object* bg = bgTransform.get();
  auto* sprite = bg ? bg->getComponent<engine::SpriteRenderer>() : nullptr;
  if (!sprite) {
    engine::Log::error("CameraController: the hub's background has no sprite; the camera limits stay as they were",
                       &object());
    return;
  }
  engine::Camera* cam = myCamera.get();
  if (!cam) {
    engine::Log::error("CameraController: no main camera; the camera limits stay as they were", &object());
    return;
  }
  // The platform's own size: the camera falls back to 1280x720 for an empty screen, which would
  // fit the limits to a view nobody sees.
  engine::Vec2 screen = cam->pixelSize();
  if (engine::Platform* p = world().platform()) {
    const engine::Vec2i s = p->screenSize();
    screen = {static_cast<float>(s.x), static_cast<float>(s.y)};
  }
  if (!(screen.y > 0)) {
    // A minimised window reports a height of 0: there is no view to fit, so keep the last one.
    engine::Log::warning("CameraController: the screen height is 0; the camera limits stay as they were", &object());
    return;
  }
  limitsScreen_ = {static_cast<int>(screen.x), static_cast<int>(screen.y)};
  const float halfView = cam->orthographicSize * screen.x / screen.y;
  const float bgX = bg->transform().position().x;
  const float width = sprite->bounds().size().x;
  minimum_CameraX = bgX - width * 0.5f + halfView;
  maximum_CameraX = bgX + width * 0.5f - halfView;
  MainScript::maxWidthFromCenter(world()) = width * 0.5f;
}

void CameraController::onFrame() {
  engine::Platform* p = world().platform();
  if (!p || p->screenSize() == limitsScreen_ || p->screenSize().y <= 0) return;
  const float oldMax = maximum_CameraX;
  const Vec3 at = transform().position();
  SetCameraRelatedSettings();
  // While the drive runs it owns the camera (its end frames the view again).
  if (!allowPan) return;
  panTween_.kill();
  const float x = std::abs(at.x - oldMax) < 1e-3f ? maximum_CameraX
                                                    : std::min(std::max(at.x, minimum_CameraX), maximum_CameraX);
  transform().setPosition({x, at.y, at.z});
}

void CameraController::OnTouchBegin(Vec3 /*mousePosition*/) {
  if (engine::EventSystem* es = engine::EventSystem::current(world())) {
    if (es->isPointerOverUi() || es->selectedUiObject()) return;
  }
  if (stop(world()) || !allowPan) return;
  const engine::Vec2 p = world().service<engine::Input>().mousePosition();
  TouchStartingPosition = {p.x, p.y, 0};
  CameraStartingPostion = transform().position();
  onTouchMove = true;
}

void CameraController::OnTouchMoved() {
  // A move without an accepted begin would pan from a stale start: ignore it.
  if (stop(world()) || !onTouchMove || !allowPan) return;
  engine::Camera* cam = myCamera.get();
  if (!cam) return;
  const engine::Vec2 p = world().service<engine::Input>().mousePosition();
  currentTouchPosition = {p.x, p.y, 0};
  const Vec3 d = cam->screenToWorldPoint(currentTouchPosition) - cam->screenToWorldPoint(TouchStartingPosition);
  const Vec3 target = CameraStartingPostion - d;
  // min/max rather than std::clamp: a background narrower than the view gives a minimum above
  // the maximum, and the camera then keeps to the maximum.
  const float x = std::min(std::max(target.x, minimum_CameraX), maximum_CameraX);
  panTween_.kill();
  panTween_ = engine::tweenMove(world().service<engine::Tweens>(), transform(),
                                {x, transform().position().y, -10}, 1.0f);
}

void CameraController::OnTouchEnded() { onTouchMove = false; }
