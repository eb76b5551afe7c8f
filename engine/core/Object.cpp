#include "engine/core/Object.h"

#include <atomic>

#include "engine/core/World.h"

namespace engine {

int detail::nextComponentTypeId() {
  static std::atomic<int> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

Object::Object() : transform_(*this) {}
Object::Object(World* world, std::string name) : world_(world), name_(std::move(name)), transform_(*this) {}

Object::~Object() {
  // Children are owned by the world, not by the parent; unhook both ways.
  for (Transform* c : transform_.children()) c->parent_ = nullptr;
  if (Transform* p = transform_.parent()) {
    auto& sib = p->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &transform_), sib.end());
  }
  // Components go first to last, as the list would drop them, with no remembered lookup left
  // pointing at one already gone (a component's destructor may still look up its siblings).
  for (auto& c : components_) {
    std::unique_ptr<Component> gone = std::move(c);
    componentsChanged();
    gone.reset();
  }
  componentsChanged();
}

bool Object::activeInHierarchy() const {
  for (const Object* o = this; o; o = o->parent())
    if (!o->active_) return false;
  return true;
}

void Object::setActive(bool active) {
  if (active == active_) return;
  bool wasActive = activeInHierarchy();
  active_ = active;
  if (!world_ || !built_) return;
  bool nowActive = activeInHierarchy();
  if (!wasActive && nowActive) world_->activateTree(*this);
  if (wasActive && !nowActive) world_->deactivateTree(*this);
}

Component& Object::attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  Component& ref = *c;
  components_.push_back(std::move(c));
  componentsChanged();
  if (world_) {
    if (built_)
      ref.onBuilt();
    else
      world_->builtPending_.emplace_back(ref);  // told when its build ends
    world_->componentAttached(*this, ref);
  }
  return ref;
}

void Object::onParentChanged() {
  // Moving an object under an inactive (or active) parent changes what is active.
  if (!world_ || !built_) return;
  if (activeInHierarchy())
    world_->activateTree(*this);
  else
    world_->deactivateTree(*this);
}


}  // namespace engine
