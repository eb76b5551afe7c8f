// The touch hub of a scene whose camera travels across a wide background: it names the
// background, publishes the background's half extents in the run's session, and offers three touch
// events there. It is also the scene's touch source: each frame it turns the platform's primary
// pointer (the mouse, or the first finger that drives it) into those events.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "game/session/GameSession.h"

class MainScript : public engine::Behaviour {
 public:
  /// Handler shapes of the three events.
  using TouchBegin = void(engine::Vec3 mousePosition);
  using TouchMoved = void();
  using TouchEnded = void();

  /// The hub of the scene loaded last; set when the hub is created. Empty once that hub is gone.
  static engine::Ref<MainScript>& instance(engine::World& world) { return GameSession::of(world).instance<MainScript>(); }
  /// Half the background sprite's world height and width (world units); they keep their last
  /// values across scene loads.
  static float& maxHeightFromCenter(engine::World& world) { return GameSession::of(world).maxHeightFromCenter; }
  static float& maxWidthFromCenter(engine::World& world) { return GameSession::of(world).maxWidthFromCenter; }

  /// Configuration values from the scene; no behaviour reads them.
  bool multiTouch = false;
  std::string prevSceneName;
  /// The background object; the world box of its sprite is the background's extent.
  engine::Ref<engine::Object> bgTransform;

  // Subscriptions to the hub's events of the owner's world. Subscribing appends the handler;
  // unsubscribing removes that one handler.
  template <class C>
  static void subscribeMouseDown(C* owner, void (C::*handler)(engine::Vec3)) {
    session(*owner).OnMouseDown.subscribe(owner, handler);
  }
  template <class C>
  static void unsubscribeMouseDown(C* owner, void (C::*handler)(engine::Vec3)) {
    session(*owner).OnMouseDown.unsubscribe(owner, handler);
  }
  template <class C>
  static void subscribeMouseMoved(C* owner, void (C::*handler)()) {
    session(*owner).OnMouseMoved.subscribe(owner, handler);
  }
  template <class C>
  static void unsubscribeMouseMoved(C* owner, void (C::*handler)()) {
    session(*owner).OnMouseMoved.unsubscribe(owner, handler);
  }
  template <class C>
  static void subscribeMouseEnded(C* owner, void (C::*handler)()) {
    session(*owner).OnMouseEnded.subscribe(owner, handler);
  }
  template <class C>
  static void unsubscribeMouseEnded(C* owner, void (C::*handler)()) {
    session(*owner).OnMouseEnded.unsubscribe(owner, handler);
  }

  /// Raise a world's events (in handler order; nothing happens with no handler).
  static void raiseMouseDown(engine::World& world, engine::Vec3 mousePosition) {
    GameSession::of(world).OnMouseDown.raise(mousePosition);
  }
  static void raiseMouseMoved(engine::World& world) { GameSession::of(world).OnMouseMoved.raise(); }
  static void raiseMouseEnded(engine::World& world) { GameSession::of(world).OnMouseEnded.raise(); }
  /// Handlers on each event (for tests and diagnostics).
  static size_t mouseDownHandlers(engine::World& world) { return GameSession::of(world).OnMouseDown.size(); }
  static size_t mouseMovedHandlers(engine::World& world) { return GameSession::of(world).OnMouseMoved.size(); }
  static size_t mouseEndedHandlers(engine::World& world) { return GameSession::of(world).OnMouseEnded.size(); }

  bool touchEnabled() const { return isTouchEnabled; }

  void onCreate() override;
  void onEnable() override;
  /// The touch source: a press raises OnMouseDown with the pointer's screen position, a move of
  /// the held pointer raises OnMouseMoved, the release raises OnMouseEnded.
  void onFrame() override;

  ENGINE_CLONEABLE(MainScript)
  static void reflect(engine::Fields<MainScript>& f) {
    f.field("multiTouch", &MainScript::multiTouch)
        .field("prevSceneName", &MainScript::prevSceneName)
        .namesScene()
        .field("bgTransform", &MainScript::bgTransform);
  }

 private:
  static GameSession& session(engine::Component& owner) { return GameSession::of(owner.world()); }

  bool isTouchEnabled = true;
  bool pointerDown_ = false;
  engine::Vec2 lastPointer_;
};
