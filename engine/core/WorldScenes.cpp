// Scene change: registered and provided scenes, requests, and the load itself.
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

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
    if (sceneLoadFailed_) sceneLoadFailed_(name);
    return;
  }
  if (!pendingScene_.empty())
    Log::warning("Scene '" + pendingScene_ + "' was requested and then replaced by '" + name +
                 "' in the same frame; only '" + name + "' loads");
  pendingScene_ = name;
}

bool World::loadSceneNow(const std::string& name) {
  if (inFrame_) {
    // Tearing the scene down under the running frame's feet would leave its loops holding
    // destroyed objects.
    Log::error("loadSceneNow('" + name + "') was called inside a frame and refused; use loadScene");
    return false;
  }
  if (!sceneExists(name)) {
    Log::error("Scene '" + name + "' couldn't be loaded because it is not in the build");
    return false;
  }
  // The caller hears of a failure here and decides itself.
  return performSceneLoad(name);
}

void World::beginBuild() { ++building_; }

void World::runBuilt(std::size_t from) {
  // A component that one of these calls adds to a built object hears at once; one that it adds
  // during a build of its own joins the list and is reached by this loop.
  for (std::size_t i = from; i < builtPending_.size(); ++i)
    if (Component* c = builtPending_[i].get()) c->onBuilt();
  builtPending_.resize(from);
}

void World::endBuild() {
  if (building_ == 0) return;
  if (--building_ > 0) return;
  // Mark everything made during the build as built, then run steps root by root, in order. The
  // roots wait on the world's kept stack (a build made by these steps stacks its own above).
  const std::size_t from = builtRefs_.size();
  for (Object* r : builtRoots_) builtRefs_.emplace_back(*r);
  builtRoots_.clear();
  for (auto& o : objects_) o->built_ = true;
  runBuilt(0);
  for (std::size_t i = from; i < builtRefs_.size(); ++i)
    if (Object* o = builtRefs_[i].get()) activateTree(*o);
  builtRefs_.resize(from);
}

bool World::buildScene(const std::string& name) {
  auto it = scenes_.find(name);
  if (it != scenes_.end()) return it->second(*this);
  return provider_ && provider_(*this, name);
}

bool World::performSceneLoad(const std::string& name) {
  // Build the new scene first, without running any of its steps: a scene that fails to build
  // leaves the current one as it is.
  for (size_t i = 0; i < serviceOrder_.size(); ++i) services_[serviceOrder_[i]]->sceneBuildStarting();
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
    for (size_t i = 0; i < serviceOrder_.size(); ++i) services_[serviceOrder_[i]]->sceneBuildFailed();
    Log::error("Scene '" + name + "' failed to load");
    return false;
  }
  auto isFresh = [&](const Object* o) { return std::find(fresh.begin(), fresh.end(), o) != fresh.end(); };

  // Old scene out: everything that is not kept.
  // (The two lists trade places, as at the end of a frame, so that both keep their storage.)
  destroyBatch_.swap(pendingDestroy_);
  for (std::size_t i = 0; i < destroyBatch_.size(); ++i)
    if (Object* o = destroyBatch_[i].get()) destroyNow(*o);
  destroyBatch_.clear();
  for (Object* r : roots())
    if (!r->persistent_ && !isFresh(r)) destroyNow(*r);
  dropRetiredOfGoneOriginals();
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
  return true;
}

}  // namespace engine
