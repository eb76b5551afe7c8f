// A scene object: name, active flag, layer, tag, transform and an ordered list of components.
// Objects are owned by their World; keep Ref<Object> (never raw pointers) across frames.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

namespace detail {
int nextComponentTypeId();
/// A small integer per component type T asked for, handed out on first use.
template <class T>
int componentTypeId() {
  static const int id = nextComponentTypeId();
  return id;
}
}  // namespace detail

class Object final : public Tracked {
 public:
  /// Objects are made by World::createObject; a free-standing Object (the stand-in of an empty
  /// Ref) belongs to no world and never runs any behaviour step.
  Object();
  explicit Object(World* world, std::string name);
  ~Object() override;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }

  bool activeSelf() const { return active_; }
  /// Own flag and every ancestor's.
  bool activeInHierarchy() const;
  /// Runs the creation/enable steps (or disable steps) of the affected behaviours at once.
  void setActive(bool active);

  /// Layer 0..31 (ray masks).
  int layer = 0;
  std::string tag = "Untagged";

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  /// Adds a component. On an active object in a running world its creation and enable steps
  /// run before this returns, so set fields that those steps read before activating.
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  Component& addComponent(std::unique_ptr<Component> c) { return attach(std::move(c)); }

  /// The first component that is a T. Answers are remembered per object by T's integer id
  /// until its list of components changes, so per-frame lookups compare integers only.
  template <class T>
  T* getComponent() const {
    const int id = detail::componentTypeId<T>();
    for (const Lookup& l : lookups_)
      if (l.type == id) return static_cast<T*>(l.found);
    T* found = nullptr;
    for (auto& c : components_)
      if (auto* p = dynamic_cast<T*>(c.get())) {
        found = p;
        break;
      }
    if (lookups_.capacity() == 0) lookups_.reserve(kLookupRoom);
    lookups_.push_back({id, found});
    return found;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
    return out;
  }
  /// This object first, then descendants depth-first; inactive ones only if asked.
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren<T>(*this, includeInactive, out);
    return out;
  }
  /// Calls fn(T*) for what getComponentsInChildren<T> lists, in the same order, without making
  /// the list; fn must not add, remove or re-parent objects or components.
  template <class T, class F>
  void forEachInChildren(F&& fn, bool includeInactive = false) const {
    visitInChildren<T>(*this, includeInactive, fn);
  }
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    auto all = getComponentsInChildren<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// The world that owns this object (nullptr for a stand-in).
  World* world() const { return world_; }
  /// Destruction has been requested (it happens at the end of the frame).
  bool destroyRequested() const { return destroyRequested_; }
  /// Kept across scene loads (roots only).
  bool persistent() const { return persistent_; }

  Object* parent() const { return transform_.parent() ? &transform_.parent()->object() : nullptr; }
  Object* child(int index) const {
    Transform* t = transform_.child(index);
    return t ? &t->object() : nullptr;
  }
  int childCount() const { return transform_.childCount(); }

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  friend class Behaviour;

  Component& attach(std::unique_ptr<Component> c);
  void onParentChanged();
  template <class T>
  static void collectInChildren(const Object& o, bool includeInactive, std::vector<T*>& out) {
    if (!includeInactive && !o.activeInHierarchy()) return;
    for (auto& c : o.components_)
      if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
    for (Transform* ch : o.transform_.children()) collectInChildren<T>(ch->object(), includeInactive, out);
  }

  template <class T, class F>
  static void visitInChildren(const Object& o, bool includeInactive, F& fn) {
    if (!includeInactive && !o.activeInHierarchy()) return;
    for (auto& c : o.components_)
      if (auto* p = dynamic_cast<T*>(c.get())) fn(p);
    for (Transform* ch : o.transform_.children()) visitInChildren<T>(ch->object(), includeInactive, fn);
  }

  /// Room for the handful of types an object is asked for, made at once rather than by doubling.
  static constexpr std::size_t kLookupRoom = 8;
  struct Lookup {
    int type;
    void* found;  // the T* itself (nullptr: this object has no T)
  };
  void componentsChanged() { lookups_.clear(); }

  World* world_ = nullptr;
  std::string name_;
  bool active_ = true;
  bool destroyRequested_ = false;
  bool destroyedInCreate_ = false;
  bool persistent_ = false;
  bool built_ = false;  // lifecycle allowed to run (false while a scene is being built)
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  mutable std::vector<Lookup> lookups_;
  Ref<Object> copyOf_;  // on the root of a copy that World::instantiate made: its original
};

template <class T>
T* Component::getComponent() const {
  return owner_ ? owner_->getComponent<T>() : nullptr;
}

}  // namespace engine
