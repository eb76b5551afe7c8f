// The touch-point tracker: while enabled it listens to the touch hub's events; it remembers the
// world point of the latest touch start and measures the screen's extent in world units.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"
#include "game/session/GameSession.h"

class ItemMover : public engine::Behaviour {
 public:
  /// Set when the tracker is created; no behaviour reads it.
  static engine::Ref<ItemMover>& instance(engine::World& world) { return GameSession::of(world).instance<ItemMover>(); }
  /// No behaviour uses these.
  static engine::Vec3& previousPosition(engine::World& world) {
    return GameSession::of(world).itemMoverPreviousPosition;
  }
  static bool& stop(engine::World& world) { return GameSession::of(world).itemMoverStop; }

  /// Configuration value from the scene; no behaviour reads it.
  float bgSize = 0;

  /// The world point of a touch start (z = 0) becomes `location`.
  void OnTouchBegin(engine::Vec3 mosPos);
  void OnTouchEnded();

  engine::Vec3 touchLocation() const { return location; }
  float screenHeightFromCenter() const { return screenMaxHeight; }
  /// World x and y of the screen's top-right corner, taken before the first frame.
  engine::Vec2 screenTopRight() const { return screenBounds; }

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onStart() override;

  ENGINE_CLONEABLE(ItemMover)
  static void reflect(engine::Fields<ItemMover>& f) { f.field("bgSize", &ItemMover::bgSize); }

 private:
  void OnTouchMoved();

  engine::Ref<engine::Camera> myCamera;
  engine::Vec3 location;
  engine::Vec3 offset, curScreenPoint, curPosition;
  float screenMaxHeight = 0;
  engine::Vec2 screenBounds;
};
