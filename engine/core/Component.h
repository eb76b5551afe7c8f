// Components hang on Objects. A Behaviour is a component with an enabled switch and the engine
// steps below; the World calls them in the frame order described in World.h.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {

class Object;
class Transform;
class World;
class Collider2D;
class Routine;
class Time;

class Component;
namespace detail {
/// A fresh instance of c's registered type with every reflected field copied from c, then
/// onCloned(c); nullptr when c's exact type is not registered.
std::unique_ptr<Component> cloneRegistered(const Component& c);
/// Clone of a type that asked for one: by its fields when registered, else by copy.
template <class T>
std::unique_ptr<Component> cloneOf(const T& c) {
  if (auto copy = cloneRegistered(c)) return copy;
  if constexpr (std::is_copy_constructible_v<T>) return std::make_unique<T>(c);
  return nullptr;
}
}  // namespace detail

class Component : public Tracked {
 public:
  Component() = default;
  /// A copy is a new component with no owner (copies are made by clone(), field by field).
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

  /// Copy for Object instantiation: a default-made instance of the same registered type with
  /// every reflected field copied (the fields listed in reflect() are the whole configuration;
  /// anything else is runtime state and starts fresh). nullptr for an unregistered type.
  virtual std::unique_ptr<Component> clone() const { return detail::cloneRegistered(*this); }
  /// Called on a clone after its fields were copied from `original`, for what is rebuilt from
  /// them. Empty by default.
  virtual void onCloned(const Component& original) { (void)original; }
  /// Called once the component's object is whole, whether or not it is active: at the end of
  /// the build of its scene or of the copy that World::instantiate makes (before any step of
  /// that build runs), or at once when it is added to an object already built. What its steps
  /// will need later (the services it registers with, the room it fills, what it reads from its
  /// siblings) is made here, with the load, so that switching it on in play takes nothing from
  /// the heap. Empty by default.
  virtual void onBuilt() {}

 private:
  friend class Object;
  friend class World;
  friend class Behaviour;
  Object* owner_ = nullptr;
};

/// Declares clone() for a component type. Registered types are cloned by their fields anyway;
/// this also lets an unregistered copy-constructible type (a test's own) be cloned by copy.
#define ENGINE_CLONEABLE(Type) \
  std::unique_ptr<::engine::Component> clone() const override { return ::engine::detail::cloneOf<Type>(*this); }

/// How long Behaviour::listen keeps a handler.
enum class ListenWhile {
  Enabled,  ///< called only while the behaviour is enabled and active; kept until it is destroyed
  Alive,    ///< called until the behaviour is destroyed, enabled or not
};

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

  /// Listens to an event for this behaviour's lifetime: the handler is never called after the
  /// behaviour is destroyed (whichever path destroyed it), and with ListenWhile::Enabled only
  /// while it is enabled and active. No unsubscribe needed; stopListening() ends them all.
  template <class... Args, class F,
            std::enable_if_t<!std::is_member_function_pointer_v<std::decay_t<F>>, int> = 0>
  void listen(Event<Args...>& event, F&& handler, ListenWhile lifetime = ListenWhile::Enabled) {
    listening_.push_back(event.subscribeScoped([this, lifetime, fn = std::forward<F>(handler)](Args... a) mutable {
      if (lifetime == ListenWhile::Enabled && !isActiveAndEnabled()) return;
      fn(a...);
    }));
  }
  /// Same with a member function of this behaviour: listen(button->onClick, &Me::clicked).
  template <class... Args, class C, class R, class... P>
  void listen(Event<Args...>& event, R (C::*member)(P...), ListenWhile lifetime = ListenWhile::Enabled) {
    static_assert(std::is_base_of_v<Behaviour, C>, "listen() takes a member of the listening behaviour");
    C* self = static_cast<C*>(this);
    listen(event, [self, member](Args... a) { (self->*member)(a...); }, lifetime);
  }
  /// Ends every listen() of this behaviour.
  void stopListening() { listening_.clear(); }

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
  std::vector<Connection, KeptAllocator<Connection>> listening_;
};

}  // namespace engine

