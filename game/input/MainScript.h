// The touch hub of a scene whose camera travels across a wide background: it names the
// background, publishes the background's half extents in static fields, and offers three static
// touch events. It is also the scene's touch source: each frame it turns the platform's primary
// pointer (the mouse, or the first finger that drives it) into those events.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

class MainScript : public engine::Behaviour {
 public:
  /// Handler shapes of the three events.
  using TouchBegin = void(engine::Vec3 mousePosition);
  using TouchMoved = void();
  using TouchEnded = void();

  /// The hub of the scene loaded last; set when the hub is created. Empty once that hub is gone.
  static engine::Ref<MainScript> instance;
  /// Half the background sprite's world height and width (world units); they keep their last
  /// values across scene loads.
  static float maxHeightFromCenter;
  static float maxWidthFromCenter;

  /// Configuration values from the scene; no behaviour reads them.
  bool multiTouch = false;
  std::string prevSceneName;
  /// The background object; the world box of its sprite is the background's extent.
  engine::Ref<engine::Object> bgTransform;

  // Subscriptions. Subscribing appends the handler; unsubscribing removes that one handler.
  template <class C>
  static void subscribeMouseDown(C* owner, void (C::*handler)(engine::Vec3)) { OnMouseDown.subscribe(owner, handler); }
  template <class C>
  static void unsubscribeMouseDown(C* owner, void (C::*handler)(engine::Vec3)) { OnMouseDown.unsubscribe(owner, handler); }
  template <class C>
  static void subscribeMouseMoved(C* owner, void (C::*handler)()) { OnMouseMoved.subscribe(owner, handler); }
  template <class C>
  static void unsubscribeMouseMoved(C* owner, void (C::*handler)()) { OnMouseMoved.unsubscribe(owner, handler); }
  template <class C>
  static void subscribeMouseEnded(C* owner, void (C::*handler)()) { OnMouseEnded.subscribe(owner, handler); }
  template <class C>
  static void unsubscribeMouseEnded(C* owner, void (C::*handler)()) { OnMouseEnded.unsubscribe(owner, handler); }

  /// Raise the events (in handler order; nothing happens with no handler).
  static void raiseMouseDown(engine::Vec3 mousePosition) { OnMouseDown.raise(mousePosition); }
  static void raiseMouseMoved() { OnMouseMoved.raise(); }
  static void raiseMouseEnded() { OnMouseEnded.raise(); }
  /// Handlers on each event (for tests and diagnostics).
  static size_t mouseDownHandlers() { return OnMouseDown.size(); }
  static size_t mouseMovedHandlers() { return OnMouseMoved.size(); }
  static size_t mouseEndedHandlers() { return OnMouseEnded.size(); }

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
  static engine::Event<engine::Vec3> OnMouseDown;
  static engine::Event<> OnMouseMoved;
  static engine::Event<> OnMouseEnded;

  bool isTouchEnabled = true;
  bool pointerDown_ = false;
  engine::Vec2 lastPointer_;
};
