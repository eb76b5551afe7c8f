// The schedule: hooks in named slots and the frame that walks them (order in Schedule.h).
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

// --- Frame --------------------------------------------------------------------------------------

namespace {
// Checked at compile time, because a slot's value is also its index into hooks_: position i of
// kFrameOrder has to hold the slot with value i.
constexpr bool orderMatchesSlots() {
  for (std::size_t i = 0; i < kFrameSlotCount; ++i)
    if (static_cast<std::size_t>(kFrameOrder[i]) != i) return false;
  return true;
}
static_assert(orderMatchesSlots(), "kFrameOrder lists every FrameSlot once, in declaration order");

size_t index(FrameSlot slot) { return static_cast<size_t>(slot); }
}  // namespace

const char* frameSlotName(FrameSlot slot) {
  switch (slot) {
    case FrameSlot::InputRecord: return "InputRecord";
    case FrameSlot::InputReplay: return "InputReplay";
    case FrameSlot::InputEvents: return "InputEvents";
    case FrameSlot::Focus: return "Focus";
    case FrameSlot::Physics: return "Physics";
    case FrameSlot::UiPointer: return "UiPointer";
    case FrameSlot::WorldPointer: return "WorldPointer";
    case FrameSlot::Starts: return "Starts";
    case FrameSlot::Behaviours: return "Behaviours";
    case FrameSlot::AfterBehaviours: return "AfterBehaviours";
    case FrameSlot::Routines: return "Routines";
    case FrameSlot::Tweens: return "Tweens";
    case FrameSlot::EndOfFrame: return "EndOfFrame";
    case FrameSlot::RenderWorld: return "RenderWorld";
    case FrameSlot::GuiPass: return "GuiPass";
    case FrameSlot::RenderGui: return "RenderGui";
    case FrameSlot::Present: return "Present";
  }
  return "?";
}

Registration World::addHook(FrameSlot slot, Hook hook, HookOrder order) {
  const int id = nextHookId_++;
  auto e = std::make_unique<HookEntry>();
  e->id = id;
  e->order = order;
  e->fn = std::move(hook);
  auto& list = hooks_[index(slot)];
  // After every hook of its place or an earlier one. While the slot runs the list only grows at
  // its end (the new hook waits for the next frame anyway), and is put in place once it is done.
  if (runningSlot_ == static_cast<int>(index(slot))) {
    list.push_back(std::move(e));
  } else {
    auto at = std::upper_bound(list.begin(), list.end(), order,
                               [](HookOrder o, const std::unique_ptr<HookEntry>& h) { return o < h->order; });
    list.insert(at, std::move(e));
  }
  // A registration that outlives its world has nothing left to undo.
  return Registration([this, id, alive = std::weak_ptr<bool>(alive_)] {
    if (!alive.expired()) removeHook(id);
  });
}

// An id that is unknown or already removed is ignored.
void World::removeHook(int id) {
  for (size_t s = 0; s < kFrameSlotCount; ++s) {
    auto& list = hooks_[s];
    for (auto it = list.begin(); it != list.end(); ++it) {
      if ((*it)->id != id || (*it)->removed) continue;
      if (runningSlot_ == static_cast<int>(s))
        (*it)->removed = true;  // its slot is running (maybe this very hook): erased afterwards
      else
        list.erase(it);
      return;
    }
  }
}

// Leaves out hooks that are flagged as removed but still wait in the list for their slot to
// finish.
size_t World::hookCount(FrameSlot slot) const {
  size_t n = 0;
  for (auto& h : hooks_[index(slot)])
    if (!h->removed) ++n;
  return n;
}

void World::runHooks(FrameSlot slot) {
  // The hooks present when the slot begins run; one removed by an earlier one is skipped, one
  // added waits for the next frame.
  auto& list = hooks_[index(slot)];
  if (list.empty()) return;
  const int outer = runningSlot_;
  runningSlot_ = static_cast<int>(index(slot));
  const size_t n = list.size();
  bool anyRemoved = false;
  for (size_t i = 0; i < n; ++i) {
    HookEntry& h = *list[i];
    if (h.removed) {
      anyRemoved = true;
      continue;
    }
    h.fn();
  }
  runningSlot_ = outer;
  const bool grew = list.size() > n;
  if (!anyRemoved)
    for (size_t i = 0; i < list.size() && !anyRemoved; ++i) anyRemoved = list[i]->removed;
  if (anyRemoved) list.erase(std::remove_if(list.begin(), list.end(), [](const auto& h) { return h->removed; }), list.end());
  // Hooks added while the slot ran go to their places for the next frame.
  if (grew)
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->order < b->order; });
}

// A slot's built-in work comes before its hooks: a hook in Starts finds the queued behaviours
// already started. Slots without built-in work run their hooks alone.
void World::runSlot(FrameSlot slot) {
  switch (slot) {
    case FrameSlot::Starts: runStarts(); break;
    case FrameSlot::Behaviours: runFrameSteps(); break;
    case FrameSlot::Routines: runRoutines(); break;
    case FrameSlot::EndOfFrame: endOfFrame(); break;
    case FrameSlot::GuiPass: runGuiPass(); break;
    default: break;
  }
  runHooks(slot);
}

void World::runStarts() {
  // Behaviours enabled by another's onStart start in the same pass.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Behaviour* b = startQueue_[i].get();
    if (!b) continue;
    // Cleared before the checks, so a behaviour skipped here can be queued again later.
    b->queuedStart_ = false;
    if (b->started_ || !b->live_ || b->noMoreSteps_) {
      // Disabled before its start: it will be queued again by its next onEnable.
      continue;
    }
    // Set before the call, so a second queue entry met during or after onStart doesn't start it
    // twice.
    b->started_ = true;
    b->onStart();
  }
  startQueue_.clear();
}

void World::runFrameSteps() {
  const size_t n = live_.size();  // behaviours enabled during the loop wait for the next frame
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = live_[i];
    // Null entries are gaps that endOfFrame closes later, so indexes hold still during the loop. A
    // live behaviour that has not had its onStart is passed over.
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
  // The two lists trade places, each keeping its storage.
  while (!pendingDestroy_.empty()) {
    destroyBatch_.swap(pendingDestroy_);
    for (std::size_t i = 0; i < destroyBatch_.size(); ++i)
      if (Object* o = destroyBatch_[i].get()) destroyNow(*o);
    destroyBatch_.clear();
  }
  if (!pendingScene_.empty() && !(sceneLoadHold_ && sceneLoadHold_(pendingScene_))) {
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    if (!performSceneLoad(name) && sceneLoadFailed_) sceneLoadFailed_(name);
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
  // While this is set, loadSceneNow refuses to run; loadScene requests are carried out by the
  // EndOfFrame slot.
  inFrame_ = true;
  for (FrameSlot slot : kFrameOrder) runSlot(slot);
  inFrame_ = false;
  detail::releaseStandIns();
}

}  // namespace engine
