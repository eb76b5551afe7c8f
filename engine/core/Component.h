// Components hang on Objects. A Behaviour is a component with an enabled switch and the engine
// steps below; the World calls them in the frame order described in World.h.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Handle.h"

namespace engine {

class Object;
class Transform;
class World;
class Collider2D;
class Routine;
class Time;

class Component : public Tracked {
 public:
  Component() = default;
  /// Copies keep the configuration and lose the owner; the copy is attached elsewhere.
  Component(const Component& o) : Tracked(o) {}
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  /// Owning object. Valid for the component's whole life once attached.
  Object& object() const { return *owner_; }
  Transform& transform() const;
  World& world() const;
  bool attached() const { return owner_ != nullptr; }

  template <class T>
  T* getComponent() const;

  /// Deep copy for Object instantiation (nullptr when the type cannot be copied).
  virtual std::unique_ptr<Component> clone() const { return nullptr; }

 private:
  friend class Object;
  friend class World;
  friend class Behaviour;
  Object* owner_ = nullptr;
};

/// Declares clone() for a copy-constructible component type.
#define ENGINE_CLONEABLE(Type) \
  std::unique_ptr<::engine::Component> clone() const override { return std::make_unique<Type>(*this); }

class Behaviour : public Component {
 public:
  Behaviour() = default;
  Behaviour(const Behaviour& o) : Component(o), enabled_(o.enabled_) {}
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  /// Runs onEnable/onDisable at once when the object is active in the hierarchy.
  void setEnabled(bool on);
  /// Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Engine steps; all empty by default.
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onStart() {}
  virtual void onFrame() {}
  virtual void onGui() {}
  virtual void onPointerDown() {}
  virtual void onPointerDrag() {}
  virtual void onPointerUp() {}
  virtual void onTriggerEnter(Collider2D&) {}
  virtual void onTriggerExit(Collider2D&) {}
  virtual void onSceneLoaded() {}
  virtual void onDestroy() {}

  /// Runs a routine on this behaviour: it runs at once up to its first wait and then across
  /// frames; it ends with its last statement or when this behaviour's object is destroyed.
  void startRoutine(Routine routine);
  /// Ends every routine started on this behaviour.
  void stopAllRoutines();
  /// Calls fn after `seconds` of scaled game time (a delayed call).
  void invokeAfter(float seconds, std::function<void()> fn);

  /// Shorthands for the world's services.
  Time& time() const;

  template <class F>
  static void reflect(F& f) {
    f.field("enabled", &Behaviour::enabled_);
  }

  /// Lifecycle state (read-only; for the world and tests).
  bool created() const { return created_; }
  bool started() const { return started_; }

 private:
  friend class World;
  friend class Object;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool live_ = false;       // onEnable delivered and onDisable not yet
  bool noMoreSteps_ = false;  // destroyed its object inside onCreate
  bool queuedStart_ = false;
  int liveIndex_ = -1;  // slot in the world's live list
};

}  // namespace engine

