#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

World::World(Platform* platform) : platform_(platform) {}

World::~World() {
  tearingDown_ = true;
  // Objects first (their steps may still talk to services), then services in reverse order.
  std::vector<Object*> rootsNow = roots();
  for (Object* r : rootsNow) destroyNow(*r);
  objects_.clear();
  for (auto& r : routines_) releaseRoutine(*r);
  routines_.clear();
  for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) services_.erase(*it);
}

// --- Objects ------------------------------------------------------------------------------------

Object& World::createObject(std::string name, Object* parent) {
  auto o = std::make_unique<Object>(this, std::move(name));
  Object& ref = *o;
  objects_.push_back(std::move(o));
  if (parent) ref.transform().setParent(&parent->transform(), false);
  if (building_ > 0) {
    if (!parent) builtRoots_.push_back(&ref);
  } else {
    ref.built_ = true;
  }
  return ref;
}

Object& World::instantiate(const Object& original, Vec3 position, Object* parent) {
  // Build the whole copy first, then run its steps, as a scene build does.
  beginBuild();
  std::function<Object&(const Object&, Object*)> copy = [&](const Object& src, Object* newParent) -> Object& {
    Object& dst = createObject(src.name(), newParent);
    dst.active_ = src.active_;
    dst.layer = src.layer;
    dst.tag = src.tag;
    dst.transform().setLocalPosition(src.transform().localPosition());
    dst.transform().setLocalScale(src.transform().localScale());
    dst.transform().setLocalRotation(src.transform().localRotation());
    for (auto& c : src.components()) {
      if (auto cl = c->clone())
        dst.attach(std::move(cl));
      else
        Log::warning("A component of " + src.name() + " cannot be copied and was left out", &src);
    }
    for (Transform* ch : src.transform().children()) copy(ch->object(), &dst);
    return dst;
  };
  Object& root = copy(original, parent);
  root.transform().setPosition(position);
  // The copy is not a scene root for the build list when it has a parent.
  if (parent) builtRoots_.push_back(&root);
  endBuild();
  return root;
}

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
    if (o.destroyRequested_) {
      b->noMoreSteps_ = true;
      o.destroyedInCreate_ = true;
      return;
    }
  }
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
  // Children may be re-ordered or added by the steps; walk a snapshot of refs.
  std::vector<Ref<Object>> kids;
  for (Transform* c : o.transform().children()) kids.emplace_back(c->object());
  for (auto& k : kids)
    if (Object* c = k.get())
      if (c->active_ && c->transform().parent() == &o.transform()) activateTree(*c);
}

void World::deactivateTree(Object& o) {
  for (size_t i = 0; i < o.components_.size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(o.components_[i].get());
    if (b && b->live_) disableBehaviour(*b);
  }
  std::vector<Ref<Object>> kids;
  for (Transform* c : o.transform().children()) kids.emplace_back(c->object());
  for (auto& k : kids)
    if (Object* c = k.get())
      if (c->active_) deactivateTree(*c);
}

void World::enableBehaviour(Behaviour& b) {
  b.live_ = true;
  b.liveIndex_ = static_cast<int>(live_.size());
  live_.push_back(&b);
  if (!b.started_ && !b.queuedStart_) {
    b.queuedStart_ = true;
    startQueue_.emplace_back(b);
  }
  b.onEnable();
}

void World::disableBehaviour(Behaviour& b) {
  forgetLive(b);
  b.onDisable();
}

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
  std::function<void(Object&)> destroySteps = [&](Object& x) {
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
    std::vector<Ref<Object>> kids;
    for (Transform* c : x.transform().children()) kids.emplace_back(c->object());
    for (auto& k : kids)
      if (Object* c = k.get()) destroySteps(*c);
  };
  destroySteps(o);
}

void World::destroyNow(Object& o) {
  Ref<Object> keep(o);
  o.destroyRequested_ = true;
  runDestroySteps(o);
  if (!keep) return;  // a destroy step already removed it
  // Collect the subtree, detach it and free it.
  std::vector<Object*> doomed;
  std::function<void(Object&)> collect = [&](Object& x) {
    doomed.push_back(&x);
    for (Transform* c : x.transform().children()) collect(c->object());
  };
  collect(o);
  if (Transform* p = o.transform().parent()) {
    auto& sib = p->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &o.transform()), sib.end());
    o.transform().parent_ = nullptr;
  }
  for (Object* d : doomed) d->destroyRequested_ = true;
  builtRoots_.erase(std::remove_if(builtRoots_.begin(), builtRoots_.end(),
                                   [&](Object* r) { return std::find(doomed.begin(), doomed.end(), r) != doomed.end(); }),
                    builtRoots_.end());
  // Free children before parents; each destructor unhooks itself.
  std::vector<std::unique_ptr<Object>> freed;
  for (auto& up : objects_)
    if (up && std::find(doomed.begin(), doomed.end(), up.get()) != doomed.end()) freed.push_back(std::move(up));
  objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
  for (auto it = freed.rbegin(); it != freed.rend(); ++it) it->reset();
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
      std::unique_ptr<Component> gone = std::move(*it);
      list.erase(it);
      gone.reset();
      return;
    }
  }
}

// --- Scenes -------------------------------------------------------------------------------------

void World::registerScene(const std::string& name, SceneBuilder builder) { scenes_[name] = std::move(builder); }

void World::setSceneProvider(SceneExists exists, SceneProvider provider) {
  providerExists_ = std::move(exists);
  provider_ = std::move(provider);
}

bool World::sceneExists(const std::string& name) const {
  if (scenes_.count(name)) return true;
  return providerExists_ && providerExists_(name);
}

void World::loadScene(const std::string& name) {
  if (!sceneExists(name)) {
    Log::error("Scene '" + name + "' couldn't be loaded because it is not in the build");
    return;
  }
  pendingScene_ = name;
}

bool World::loadSceneNow(const std::string& name) {
  if (!sceneExists(name)) {
    Log::error("Scene '" + name + "' couldn't be loaded because it is not in the build");
    return false;
  }
  performSceneLoad(name);
  return activeScene_ == name;
}

void World::beginBuild() { ++building_; }

void World::endBuild() {
  if (building_ == 0) return;
  if (--building_ > 0) return;
  std::vector<Object*> newRoots = std::move(builtRoots_);
  builtRoots_.clear();
  // Mark everything made during the build as built, then run steps root by root, in order.
  for (auto& o : objects_) o->built_ = true;
  std::vector<Ref<Object>> refs(newRoots.begin(), newRoots.end());
  for (auto& r : refs)
    if (Object* o = r.get()) activateTree(*o);
}

bool World::buildScene(const std::string& name) {
  auto it = scenes_.find(name);
  if (it != scenes_.end()) return it->second(*this);
  return provider_ && provider_(*this, name);
}

void World::performSceneLoad(const std::string& name) {
  // Build the new scene first, without running any of its steps: a scene that fails to build
  // leaves the current one as it is.
  beginBuild();
  const size_t rootsBefore = builtRoots_.size();
  bool ok = buildScene(name);
  std::vector<Object*> fresh(builtRoots_.begin() + static_cast<std::ptrdiff_t>(std::min(rootsBefore, builtRoots_.size())),
                             builtRoots_.end());
  if (!ok) {
    // Throw away what the failed build made; nothing of it ran any step.
    builtRoots_.resize(std::min(rootsBefore, builtRoots_.size()));
    --building_;
    for (Object* r : fresh) destroyNow(*r);
    Log::error("Scene '" + name + "' failed to load");
    return;
  }
  auto isFresh = [&](const Object* o) { return std::find(fresh.begin(), fresh.end(), o) != fresh.end(); };

  // Old scene out: everything that is not kept.
  std::vector<Ref<Object>> pending = std::move(pendingDestroy_);
  pendingDestroy_.clear();
  for (auto& p : pending)
    if (Object* o = p.get()) destroyNow(*o);
  for (Object* r : roots())
    if (!r->persistent_ && !isFresh(r)) destroyNow(*r);
  std::vector<Ref<Object>> survivors;
  for (Object* r : roots())
    if (!isFresh(r)) survivors.emplace_back(*r);

  // New scene in: its creation and enable steps, in scene order, then the survivors hear of it.
  activeScene_ = name;
  endBuild();
  for (auto& sv : survivors) {
    Object* o = sv.get();
    if (!o) continue;
    for (Behaviour* b : o->getComponentsInChildren<Behaviour>(false))
      if (b->live_) b->onSceneLoaded();
  }
}

// --- Frame --------------------------------------------------------------------------------------

int World::addHook(Stage stage, Hook hook, int order) {
  int id = nextHookId_++;
  HookEntry e{id, stage, order, std::make_shared<Hook>(std::move(hook))};
  auto pos = std::upper_bound(hooks_.begin(), hooks_.end(), e, [](const HookEntry& a, const HookEntry& b) {
    return a.stage != b.stage ? a.stage < b.stage : a.order < b.order;
  });
  hooks_.insert(pos, std::move(e));
  hooksChanged_ = true;
  return id;
}

void World::removeHook(int id) {
  hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [id](const HookEntry& h) { return h.id == id; }), hooks_.end());
  hooksChanged_ = true;
}

void World::runStage(Stage stage) {
  // Run the hooks present when the stage begins. A hook removed by an earlier one in the same
  // stage is skipped; one added waits for the next frame.
  const auto index = static_cast<size_t>(stage);
  if (stageScratch_.size() <= index) stageScratch_.resize(index + 1);
  auto& batch = stageScratch_[index];
  batch.clear();
  for (auto& h : hooks_)
    if (h.stage == stage) batch.push_back(h.fn);
  hooksChanged_ = false;
  for (size_t i = 0; i < batch.size(); ++i) {
    if (hooksChanged_) {
      const Hook* target = batch[i].get();
      bool present = std::any_of(hooks_.begin(), hooks_.end(), [&](const HookEntry& h) { return h.fn.get() == target; });
      if (!present) continue;
    }
    (*batch[i])();
  }
  batch.clear();
}

void World::runStarts() {
  // Behaviours enabled by another's onStart start in the same pass.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Behaviour* b = startQueue_[i].get();
    if (!b) continue;
    b->queuedStart_ = false;
    if (b->started_ || !b->live_ || b->noMoreSteps_) {
      // Disabled before its start: it will be queued again by its next onEnable.
      continue;
    }
    b->started_ = true;
    b->onStart();
  }
  startQueue_.clear();
}

void World::runFrameSteps() {
  const size_t n = live_.size();  // behaviours enabled during the loop wait for the next frame
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = live_[i];
    if (b && b->started_) b->onFrame();
  }
}

void World::runGuiPass() {
  const size_t n = live_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = live_[i];
    if (b && b->started_) b->onGui();
  }
}

void World::endOfFrame() {
  for (size_t i = 0; i < pendingComponentDestroy_.size(); ++i)
    if (Component* c = pendingComponentDestroy_[i].get()) destroyComponentNow(*c);
  pendingComponentDestroy_.clear();
  // Destroy steps may request more destruction; keep going until none is left.
  while (!pendingDestroy_.empty()) {
    std::vector<Ref<Object>> batch = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& p : batch)
      if (Object* o = p.get()) destroyNow(*o);
  }
  if (!pendingScene_.empty()) {
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    performSceneLoad(name);
  }
  if (liveDirty_) {
    size_t w = 0;
    for (size_t r = 0; r < live_.size(); ++r) {
      if (Behaviour* b = live_[r]) {
        b->liveIndex_ = static_cast<int>(w);
        live_[w++] = b;
      }
    }
    live_.resize(w);
    liveDirty_ = false;
  }
}

void World::frame(float unscaledDt) {
  time_.advance(unscaledDt);
  runStage(Stage::Input);
  runStage(Stage::Physics);
  runStage(Stage::Pointer);
  runStarts();
  runFrameSteps();
  runStage(Stage::Update);
  runRoutines();
  runStage(Stage::Tween);
  endOfFrame();
  runStage(Stage::Render);
  runGuiPass();
  runStage(Stage::Gui);
  runStage(Stage::Present);
}

// --- Routines -----------------------------------------------------------------------------------

void World::startRoutine(Behaviour& owner, Routine routine) {
  if (!routine.valid()) return;
  auto e = std::make_unique<RoutineEntry>();
  e->owner = Ref<Behaviour>(owner);
  e->stack.push_back(routine.release());
  RoutineEntry& ref = *e;
  routines_.push_back(std::move(e));
  resumeRoutine(ref);  // runs at once up to its first wait
}

void World::stopRoutines(const Behaviour& owner) {
  for (auto& e : routines_)
    if (!e->dead && e->owner.get() == &owner) releaseRoutine(*e);
}

void World::releaseRoutine(RoutineEntry& e) {
  for (auto h : e.stack)
    if (h) h.destroy();
  e.stack.clear();
  e.dead = true;
}

void World::armWait(RoutineEntry& e) {
  auto& w = e.stack.back().promise().wait;
  e.waiting = w.kind;
  switch (w.kind) {
    case RoutineWait::Scaled: e.deadline = time_.timePrecise() + w.seconds; break;
    case RoutineWait::Real: e.deadline = time_.realtimePrecise() + w.seconds; break;
    case RoutineWait::Until: e.until = std::move(w.until); break;
    default: break;
  }
  w = RoutineWait{};
}

void World::resumeRoutine(RoutineEntry& e) {
  // Resume the innermost routine; finished children hand control back to their parent at once.
  while (!e.dead && !e.stack.empty()) {
    auto h = e.stack.back();
    h.resume();
    if (e.dead) return;  // the routine stopped itself (or its owner) while running
    if (h.done()) {
      h.destroy();
      e.stack.pop_back();
      continue;
    }
    auto& w = h.promise().wait;
    if (w.kind == RoutineWait::Child) {
      e.stack.push_back(std::coroutine_handle<Routine::promise_type>::from_address(w.child.address()));
      w = RoutineWait{};
      continue;
    }
    armWait(e);
    return;
  }
  e.dead = true;
}

void World::runRoutines() {
  const size_t n = routines_.size();  // routines started now already ran to their first wait
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry& e = *routines_[i];
    if (e.dead) continue;
    Behaviour* owner = e.owner.get();
    if (!owner || (owner->object().destroyRequested_ && owner->noMoreSteps_)) {
      releaseRoutine(e);
      continue;
    }
    bool ready = false;
    switch (e.waiting) {
      case RoutineWait::Scaled: ready = time_.timePrecise() >= e.deadline - 1e-9; break;
      case RoutineWait::Real: ready = time_.realtimePrecise() >= e.deadline - 1e-9; break;
      case RoutineWait::Until: ready = !e.until || e.until(); break;
      default: ready = true; break;
    }
    if (ready) resumeRoutine(e);
  }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const auto& e) { return e->dead; }), routines_.end());
}

}  // namespace engine
