#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/KeptBlocks.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace engine {

World::World(Platform* platform, bool played) : platform_(platform) {
  // Small pieces that play makes and drops (handlers, their lists, tweens) come from kept
  // blocks: the shelf of this thread starts with room for a busy screen's worth of them.
  if (played) keptBlocks::keepRoom(kKeptRoom);
  // The lists that destructions and copies work in, made once with room for what a frame does.
  for (auto* v : {&pendingDestroy_, &destroyBatch_, &builtRefs_, &treeRefs_}) v->reserve(32);
  doomed_.reserve(32);
  freed_.reserve(32);
  copiedObjects_.reserve(32);
  copiedComponents_.reserve(64);
  builtPending_.reserve(64);
  live_.reserve(64);
  startQueue_.reserve(64);
}

World::~World() {
  tearingDown_ = true;
  // Objects first (their steps may still talk to services), then services in reverse order.
  std::vector<Object*> rootsNow = roots();
  for (Object* r : rootsNow) destroyNow(*r);
  objects_.clear();
  for (auto& r : retired_) dropRetired(*r);
  retired_.clear();
  for (auto& r : routines_) releaseRoutine(*r);
  routines_.clear();
  for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) services_.erase(*it);
}

// --- Objects ------------------------------------------------------------------------------------

Object& World::createObject(std::string name, Object* parent) {
  auto o = std::make_unique<Object>(this, std::move(name));
  Object& ref = *o;
  objects_.push_back(std::move(o));
  // With false the local position stays at zero, so the new object sits at its parent's origin.
  if (parent) ref.transform().setParent(&parent->transform(), false);
  // During a build built_ stays false, which holds back the steps and hides the object from
  // find(). Only parentless objects are listed, since activation reaches children through their
  // parents.
  if (building_ > 0) {
    if (!parent) builtRoots_.push_back(&ref);
  } else {
    ref.built_ = true;
  }
  return ref;
}

// The flag keeps a second request from queueing the object twice, and hides it from find()
// straight away although it is freed later.
void World::destroy(Object& object) {
  if (object.world_ != this || object.destroyRequested_) return;
  object.destroyRequested_ = true;
  pendingDestroy_.emplace_back(object);
}

void World::destroy(Component& component) {
  pendingComponentDestroy_.emplace_back(component);
}

void World::destroyImmediate(Object& object) {
  if (object.world_ != this) return;
  destroyNow(object);
}

void World::keepAcrossLoads(Object& object) {
  Object* root = &object.transform().root()->object();
  if (root != &object) Log::warning("keepAcrossLoads works on root objects; keeping the root of " + object.name(), &object);
  root->persistent_ = true;
}

Object* World::find(const std::string& name) const {
  for (auto& o : objects_)
    if (o->built_ && !o->destroyRequested_ && o->name() == name && o->activeInHierarchy()) return o.get();
  return nullptr;
}

Object* World::findWithTag(const std::string& tag) const {
  for (auto& o : objects_)
    if (o->built_ && !o->destroyRequested_ && o->tag == tag && o->activeInHierarchy()) return o.get();
  return nullptr;
}

std::vector<Object*> World::roots() const {
  std::vector<Object*> out;
  for (auto& o : objects_)
    if (!o->transform().parent()) out.push_back(o.get());
  return out;
}

std::vector<Object*> World::allObjects() const {
  std::vector<Object*> out;
  out.reserve(objects_.size());
  for (auto& o : objects_) out.push_back(o.get());
  return out;
}

// --- Lifecycle ----------------------------------------------------------------------------------

void World::componentAttached(Object& o, Component& c) {
  if (!o.built_ || tearingDown_) return;
  auto* b = dynamic_cast<Behaviour*>(&c);
  if (!b || !o.activeInHierarchy() || o.destroyRequested_) return;
  if (!b->created_) {
    b->created_ = true;
    b->onCreate();
    // With noMoreSteps_ set the behaviour gets no onDestroy later either, and destroyedInCreate_
    // makes activateTree() skip the object.
    if (o.destroyRequested_) {
      b->noMoreSteps_ = true;
      o.destroyedInCreate_ = true;
      return;
    }
  }
  // Checked afresh because onCreate may have switched the object off, or already caused this
  // behaviour to be enabled.
  if (b->enabled_ && !b->live_ && o.activeInHierarchy()) enableBehaviour(*b);
}

void World::activateTree(Object& o) {
  if (!o.built_ || o.destroyedInCreate_ || !o.activeInHierarchy()) return;
  for (size_t i = 0; i < o.components_.size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(o.components_[i].get());
    if (!b || b->noMoreSteps_) continue;
    if (!b->created_) {
      b->created_ = true;
      bool before = o.destroyRequested_;
      b->onCreate();
      if (!before && o.destroyRequested_) {
        // It removed itself while being created: nothing more for it or its object.
        b->noMoreSteps_ = true;
        o.destroyedInCreate_ = true;
        return;
      }
    }
    if (!o.activeInHierarchy()) return;  // a step switched it off again
    if (b->enabled_ && !b->live_) enableBehaviour(*b);
  }
  // Children may be re-ordered or added by the steps; walk a snapshot of refs (on the world's
  // kept stack, each level above the one that called it, so that switching on allocates nothing).
  const std::size_t from = pushChildren(o);
  const std::size_t to = treeRefs_.size();
  for (std::size_t i = from; i < to; ++i)
    if (Object* c = treeRefs_[i].get())
      if (c->active_ && c->transform().parent() == &o.transform()) activateTree(*c);
  popChildren(from);
}

void World::deactivateTree(Object& o) {
  for (size_t i = 0; i < o.components_.size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(o.components_[i].get());
    if (b && b->live_) disableBehaviour(*b);
  }
  const std::size_t from = pushChildren(o);
  const std::size_t to = treeRefs_.size();
  for (std::size_t i = from; i < to; ++i)
    if (Object* c = treeRefs_[i].get())
      if (c->active_) deactivateTree(*c);
  popChildren(from);
}

std::size_t World::pushChildren(const Object& o) {
  const std::size_t from = treeRefs_.size();
  for (Transform* c : o.transform().children()) treeRefs_.emplace_back(c->object());
  return from;
}

void World::popChildren(std::size_t from) { treeRefs_.erase(treeRefs_.begin() + static_cast<std::ptrdiff_t>(from), treeRefs_.end()); }

void World::enableBehaviour(Behaviour& b) {
  b.live_ = true;
  b.liveIndex_ = static_cast<int>(live_.size());
  live_.push_back(&b);
  // Enabling, disabling and enabling again before the start has run leaves one queue entry, so
  // onStart is not queued twice.
  if (!b.started_ && !b.queuedStart_) {
    b.queuedStart_ = true;
    startQueue_.emplace_back(b);
  }
  // Comes last so that a behaviour disabling itself in here is already listed in live_ and can be
  // taken out properly.
  b.onEnable();
}

void World::disableBehaviour(Behaviour& b) {
  forgetLive(b);
  b.onDisable();
}

// Leaves a hole instead of erasing, so the other stored indices stay right: dropping B from [A, B,
// C] gives [A, null, C], and C is still at 2. Code walking live_ must skip nulls.
void World::forgetLive(Behaviour& b) {
  b.live_ = false;
  if (b.liveIndex_ >= 0 && static_cast<size_t>(b.liveIndex_) < live_.size() && live_[static_cast<size_t>(b.liveIndex_)] == &b) {
    live_[static_cast<size_t>(b.liveIndex_)] = nullptr;
    liveDirty_ = true;
  }
  b.liveIndex_ = -1;
}

void World::runDestroySteps(Object& o) {
  // Disable steps of the whole subtree first, then destroy steps, then the routines go.
  if (o.built_ && o.activeInHierarchy()) deactivateTree(o);
  destroySteps(o);
}

void World::destroySteps(Object& x) {
  for (size_t i = 0; i < x.components_.size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(x.components_[i].get());
    if (!b) continue;
    if (b->live_) forgetLive(*b);
    if (b->created_ && !b->noMoreSteps_) {
      b->noMoreSteps_ = true;
      b->onDestroy();
    }
    b->noMoreSteps_ = true;
    stopRoutines(*b);
  }
  const std::size_t from = pushChildren(x);
  const std::size_t to = treeRefs_.size();
  for (std::size_t i = from; i < to; ++i)
    if (Object* c = treeRefs_[i].get()) destroySteps(*c);
  popChildren(from);
}

void World::collectSubtree(Object& x) {
  doomed_.push_back(&x);
  for (Transform* c : x.transform().children()) collectSubtree(c->object());
}

void World::destroyNow(Object& o) {
  Ref<Object> keep(o);
  o.destroyRequested_ = true;
  runDestroySteps(o);
  if (!keep) return;  // a destroy step already removed it
  // Collect the subtree, detach it and free it. The lists are the world's, kept between
  // destructions; a destruction inside a destructor below stacks its own above this one's.
  const std::size_t doomedFrom = doomed_.size();
  collectSubtree(o);
  const auto doomedBegin = [&] { return doomed_.begin() + static_cast<std::ptrdiff_t>(doomedFrom); };
  if (Transform* p = o.transform().parent()) {
    auto& sib = p->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &o.transform()), sib.end());
    o.transform().parent_ = nullptr;
  }
  for (auto it = doomedBegin(); it != doomed_.end(); ++it) (*it)->destroyRequested_ = true;
  auto isDoomed = [&](const Object* x) { return std::find(doomedBegin(), doomed_.end(), x) != doomed_.end(); };
  builtRoots_.erase(std::remove_if(builtRoots_.begin(), builtRoots_.end(), isDoomed), builtRoots_.end());
  // A copy that instantiate made is kept for the next copy of its original, when it can be.
  if (RetiredCopy* keepFor = retiredRoomFor(o, doomedFrom)) {
    retire(*keepFor, doomedFrom);
    doomed_.resize(doomedFrom);
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    return;
  }
  // Free children before parents; each destructor unhooks itself.
  const std::size_t freedFrom = freed_.size();
  for (auto& up : objects_)
    if (up && isDoomed(up.get())) freed_.push_back(std::move(up));
  doomed_.resize(doomedFrom);
  objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
  for (std::size_t i = freed_.size(); i > freedFrom; --i) freed_[i - 1].reset();
  freed_.resize(freedFrom);
}

void World::destroyComponentNow(Component& c) {
  Object& o = c.object();
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    if (b->live_) disableBehaviour(*b);
    if (b->created_ && !b->noMoreSteps_) {
      b->noMoreSteps_ = true;
      b->onDestroy();
    }
    b->noMoreSteps_ = true;
    stopRoutines(*b);
  }
  auto& list = o.components_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == &c) {
      // Ownership is taken out first so that the component is destroyed only after the list has
      // closed up and the object has been told of the change.
      std::unique_ptr<Component> gone = std::move(*it);
      list.erase(it);
      o.componentsChanged();
      gone.reset();
      return;
    }
  }
}

}  // namespace engine
