// Routines: coroutines run on behaviours across frames.
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

// --- Routines -----------------------------------------------------------------------------------

void World::startRoutine(Behaviour& owner, Routine routine) {
  // Nothing is stored for an invalid routine, so every new entry begins with a handle on its
  // stack.
  if (!routine.valid()) return;
  auto e = std::make_unique<RoutineEntry>();
  e->owner = Ref<Behaviour>(owner);
  // The entry takes over the coroutine handle here; resumeRoutine destroys it when it finishes,
  // releaseRoutine when it is stopped.
  e->stack.push_back(routine.release());
  // Refers to the heap entry, so it stays good after the move and if routines_ grows while the
  // routine runs.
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
  // The entry itself stays in routines_ until runRoutines erases it, so indexes held by a loop
  // there don't shift.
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
      e.stack.push_back(coro::coroutine_handle<Routine::promise_type>::from_address(w.child.address()));
      // Cleared so that a finished, destroyed child can't be pushed again if the parent suspends
      // without setting a new wait.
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
      // The margin absorbs rounding: with a deadline of 2.5, a clock at 2.4999999995 counts as
      // there.
      case RoutineWait::Scaled: ready = time_.timePrecise() >= e.deadline - 1e-9; break;
      case RoutineWait::Real: ready = time_.realtimePrecise() >= e.deadline - 1e-9; break;
      case RoutineWait::Until: ready = !e.until || e.until(); break;
      // Any other kind of wait lasts just until this next pass.
      default: ready = true; break;
    }
    if (ready) resumeRoutine(e);
  }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const auto& e) { return e->dead; }), routines_.end());
}

}  // namespace engine
