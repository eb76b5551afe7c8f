// The World owns every object of a run and drives the frame. The frame's order is the table
// of named slots in Schedule.h; frame() walks it. Modules plug into the slots with hooks and
// keep their per-world state as services, so the core knows nothing of rendering, physics or
// tweening.
//
// Lifecycle rules:
// - Activating an object runs onCreate (first time only) and onEnable of its behaviours, then
//   of its newly active descendants, inside that call; deactivating runs their onDisable.
// - A behaviour that destroys its own object inside onCreate gets no later step, and the rest of
//   that object's activation is skipped.
// - onStart runs once, in the frame's Starts slot, before the behaviour's first onFrame.
// - destroy() is deferred to the end of the frame; onDisable comes before onDestroy.
// - A scene load happens at the end of the frame: the new scene is built first (no step runs
//   yet; a scene that fails to build is logged and the current one stays), then old
//   non-persistent objects are disabled and destroyed, then the new scene's creation/enable
//   steps run in scene order, then the survivors' behaviours get onSceneLoaded.
//
// The World's code is split by concept: World.cpp (objects and lifecycle), WorldScenes.cpp
// (scene change), WorldRoutines.cpp (routines), WorldSchedule.cpp (hooks and the frame).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Registration.h"
#include "engine/core/Routine.h"
#include "engine/core/Schedule.h"
#include "engine/core/Time.h"

namespace engine {

class Platform;
struct FieldInfo;
struct TypeInfo;

/// Per-world state of a module. Created on first use by World::service<T>(), destroyed with the
/// world after every object.
class Service {
 public:
  virtual ~Service() = default;
  /// A scene is about to be built: state that scenes declare (sorting layers, ...) starts over
  /// here, so what a scene gets never depends on the scene before it.
  virtual void sceneBuildStarting() {}
  /// The build failed and the current scene stays: put back what sceneBuildStarting() cleared.
  virtual void sceneBuildFailed() {}
};

class World {
 public:
  /// `played`: false for a world that is only built to be looked at (a scene check's, a probe
  /// of the scenes): it makes no room in this thread's kept blocks for what play takes.
  explicit World(Platform* platform = nullptr, bool played = true);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // --- Objects --------------------------------------------------------------------------------
  /// A new active object. Created while a scene is being built it gets no step until the build
  /// ends; otherwise components added to it run their creation/enable steps at once.
  Object& createObject(std::string name = "Object", Object* parent = nullptr);
  /// Deep copy of `original` (its copyable components and its children) at a world position.
  /// References that the copied components hold to objects or components inside the copied
  /// subtree point at the copy's counterparts; references outside it stay. The copy's steps
  /// run once it is whole.
  Object& instantiate(const Object& original, Vec3 position, Object* parent = nullptr);
  /// Makes room at a load for up to `count` copies of `original` at once: copies are made now,
  /// with no step run, and kept as a destroyed copy is kept, so that the copies play makes of it
  /// later (an effect copied at each success) take nothing from the heap. Copies made later
  /// are new in every way all the same (see WorldCopies.cpp).
  void prepareCopies(const Object& original, int count);
  /// Deferred destruction (end of frame) of an object and its descendants.
  void destroy(Object& object);
  /// Deferred removal of one component.
  void destroy(Component& component);
  /// Destroys now (disable and destroy steps run inside this call).
  void destroyImmediate(Object& object);
  /// Keeps a root object (and its children) across scene loads.
  void keepAcrossLoads(Object& object);

  /// First active object with this name, in creation order (nullptr if none). Objects of a
  /// scene still being built are not found until the build ends.
  Object* find(const std::string& name) const;
  /// First active object with this tag.
  Object* findWithTag(const std::string& tag) const;
  /// Root objects in scene order.
  std::vector<Object*> roots() const;
  /// Every object (active or not) in creation order.
  std::vector<Object*> allObjects() const;
  /// Calls fn(Object&) for every object in creation order, copying no list; fn must not create
  /// objects.
  template <class F>
  void forEachObject(F&& fn) const {
    for (auto& o : objects_) fn(*o);
  }
  /// First component of type T on an active object.
  template <class T>
  T* findComponent() const {
    for (auto& o : objects_)
      if (o->built_ && !o->destroyRequested_ && o->activeInHierarchy())
        if (T* c = o->getComponent<T>()) return c;
    return nullptr;
  }

  // --- Scenes ---------------------------------------------------------------------------------
  using SceneBuilder = std::function<bool(World&)>;
  /// Registers a scene built in code.
  void registerScene(const std::string& name, SceneBuilder builder);
  /// Fallback for names that are not registered (the scene-file loader). Returns false if it
  /// has no such scene or the scene failed to build; it logs why.
  using SceneProvider = std::function<bool(World&, const std::string& name)>;
  using SceneExists = std::function<bool(const std::string& name)>;
  void setSceneProvider(SceneExists exists, SceneProvider provider);
  bool sceneExists(const std::string& name) const;
  /// Requests a load at the end of the frame. An unknown name is logged and ignored; a second
  /// request in the same frame is logged as a warning and replaces the first.
  void loadScene(const std::string& name);
  /// Loads now, outside a frame (start-up and tests). Returns false on failure; inside a frame
  /// it refuses (logged) and returns false: use loadScene() there.
  bool loadSceneNow(const std::string& name);
  const std::string& activeSceneName() const { return activeScene_; }
  /// Told of every requested load (loadScene) that could not happen: the name is no scene, or
  /// the scene failed to build. The current scene stays; the game decides where to go, so that
  /// a broken file never leaves the player on a screen with no way on. One handler; empty: none.
  using SceneLoadFailed = std::function<void(const std::string& name)>;
  void setSceneLoadFailed(SceneLoadFailed handler) { sceneLoadFailed_ = std::move(handler); }
  /// While it says true for the requested scene, its load waits for the end of a later frame
  /// (the current scene plays on meanwhile): what it needs is still being made elsewhere. One;
  /// empty: none.
  using SceneLoadHold = std::function<bool(const std::string& name)>;
  void setSceneLoadHold(SceneLoadHold hold) { sceneLoadHold_ = std::move(hold); }
  /// Objects made during a build get their creation/enable steps only when the build ends.
  void beginBuild();
  void endBuild();
  bool building() const { return building_ > 0; }

  // --- Frame ----------------------------------------------------------------------------------
  /// Runs one frame of `unscaledDt` real seconds: every slot of kFrameOrder in turn.
  void frame(float unscaledDt);
  /// True while frame() runs.
  bool inFrame() const { return inFrame_; }
  using Hook = std::function<void()>;
  /// Adds a hook to a slot at a place inside it (HookOrder: lower runs first; hooks of one
  /// place run in the order added). It stays until the returned Registration ends or goes
  /// away. A hook added while its slot runs waits for the next frame; one removed is not
  /// called again.
  [[nodiscard]] Registration addHook(FrameSlot slot, Hook hook, HookOrder order = HookOrder::Default);
  /// Hooks currently in a slot (tests).
  size_t hookCount(FrameSlot slot) const;

  // --- Services -------------------------------------------------------------------------------
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Prefs& prefs() { return prefs_; }
  Random& random() { return random_; }
  Platform* platform() const { return platform_; }
  void setPlatform(Platform* p) { platform_ = p; }

  template <class T>
  T& service() {
    auto it = services_.find(std::type_index(typeid(T)));
    if (it != services_.end()) return static_cast<T&>(*it->second);
    auto s = std::make_unique<T>(*this);
    T& ref = *s;
    services_.emplace(std::type_index(typeid(T)), std::move(s));
    serviceOrder_.push_back(std::type_index(typeid(T)));
    return ref;
  }
  template <class T>
  T* findService() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  /// Behaviours whose onEnable has run and onDisable not yet, in enable order (may hold nulls).
  const std::vector<Behaviour*>& liveBehaviours() const { return live_; }
  /// Runs onGui of every live behaviour (called by the render module inside its GUI pass).
  void runGuiPass();

  // --- Routines -------------------------------------------------------------------------------
  void startRoutine(Behaviour& owner, Routine routine);
  void stopRoutines(const Behaviour& owner);
  size_t routineCount() const { return routines_.size(); }

 private:
  friend class Object;
  friend class Behaviour;

  struct HookEntry {
    int id;
    HookOrder order;
    Hook fn;
    bool removed = false;  // removed while its slot ran; erased once the slot is done
  };
  struct RoutineEntry {
    Ref<Behaviour> owner;
    std::vector<coro::coroutine_handle<Routine::promise_type>> stack;
    RoutineWait::Kind waiting = RoutineWait::None;
    double deadline = 0;
    std::function<bool()> until;
    bool dead = false;
  };

  void removeHook(int id);
  void runSlot(FrameSlot slot);
  void runHooks(FrameSlot slot);
  void runStarts();
  void runFrameSteps();
  void runRoutines();
  void endOfFrame();
  bool performSceneLoad(const std::string& name);
  bool buildScene(const std::string& name);

  // Lifecycle.
  void activateTree(Object& o);
  void deactivateTree(Object& o);
  /// Pushes refs to o's children on treeRefs_ and returns where they start; popChildren(from)
  /// takes them off again.
  std::size_t pushChildren(const Object& o);
  void popChildren(std::size_t from);
  std::vector<Ref<Object>> treeRefs_;  // the tree walks' snapshots, kept between walks
  void enableBehaviour(Behaviour& b);
  void disableBehaviour(Behaviour& b);
  void componentAttached(Object& o, Component& c);
  void destroyNow(Object& o);
  void destroyComponentNow(Component& c);
  void runDestroySteps(Object& o);
  void destroySteps(Object& o);
  void collectSubtree(Object& o);
  Object& copyTree(const Object& src, Object* newParent);
  void copyObjectSettings(const Object& src, Object& dst);
  void remapCopied(const FieldInfo& f, void* field) const;

  // Copies kept after their destruction (WorldCopies.cpp).
  struct KeptBlock {
    const TypeInfo* type;  // what was destroyed in it, and is made in it again
    void* memory;
  };
  struct RetiredPiece {
    std::unique_ptr<Object> object;  // no components, no parent, no children while kept
    int parent = -1;                 // index of its parent's piece (-1: the copy's root)
    std::vector<KeptBlock> blocks;   // its components' storage, in their order
  };
  struct RetiredCopy {
    Ref<Object> original;
    std::vector<RetiredPiece> pieces;  // in pre-order; the first `used` hold a copy
    std::size_t used = 0;              // 0: free for the next destroyed copy
  };
  RetiredCopy* retiredRoomFor(const Object& root, std::size_t doomedFrom);
  void retire(RetiredCopy& r, std::size_t doomedFrom);
  bool sameShape(const Object& src, int parent, const RetiredCopy& r, std::size_t& i) const;
  Object* reviveCopy(const Object& original, Object* parent);
  Object& reviveAt(const Object& src, Object* newParent, RetiredCopy& r, std::size_t& i);
  void dropRetired(RetiredCopy& r);
  void dropRetiredOfGoneOriginals();
  std::vector<std::unique_ptr<RetiredCopy>> retired_;
  void forgetLive(Behaviour& b);
  void resumeRoutine(RoutineEntry& e);
  void armWait(RoutineEntry& e);
  void releaseRoutine(RoutineEntry& e);

  Platform* platform_;
  Time time_;
  Prefs prefs_;
  Random random_;
  std::vector<std::unique_ptr<Object>> objects_;
  std::vector<Behaviour*> live_;
  std::vector<Ref<Behaviour>> startQueue_;
  std::vector<Ref<Object>> pendingDestroy_;
  std::vector<Ref<Object>> destroyBatch_;  // the pending destructions being done, kept between frames
  // Storage kept between destructions and copies (see destroyNow and instantiate).
  std::vector<Object*> doomed_;
  std::vector<std::unique_ptr<Object>> freed_;
  std::vector<std::pair<const Object*, Object*>> copiedObjects_;        // original, copy
  std::vector<std::pair<const Component*, Component*>> copiedComponents_;
  /// Kept blocks of each size on this thread's shelf when a world is made (KeptBlocks.h).
  static constexpr std::size_t kKeptRoom = 64;
  std::vector<Ref<Object>> builtRefs_;
  std::vector<Ref<Component>> builtPending_;  // attached during a build, onBuilt() not yet run
  /// Runs onBuilt() of the components of builtPending_ from `from` on, and takes them off.
  void runBuilt(std::size_t from);  // the roots whose steps endBuild runs (stacked when nested)
  std::vector<Ref<Component>> pendingComponentDestroy_;
  std::vector<Object*> builtRoots_;
  int building_ = 0;
  bool liveDirty_ = false;
  std::map<std::string, SceneBuilder> scenes_;
  SceneExists providerExists_;
  SceneProvider provider_;
  std::string activeScene_;
  std::string pendingScene_;
  SceneLoadFailed sceneLoadFailed_;
  SceneLoadHold sceneLoadHold_;
  // Per slot, in order added; entries are boxed so that a running hook never moves.
  std::vector<std::unique_ptr<HookEntry>> hooks_[kFrameSlotCount];
  int runningSlot_ = -1;
  bool inFrame_ = false;
  int nextHookId_ = 1;
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  std::unordered_map<std::type_index, std::unique_ptr<Service>> services_;
  std::vector<std::type_index> serviceOrder_;
  bool tearingDown_ = false;
  /// Expires with the world: registrations that outlive it do nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
