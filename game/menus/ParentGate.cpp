#include "game/menus/ParentGate.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/LinksOut.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

ENGINE_COMPONENT(ParentGate, engine::Behaviour)

namespace {

engine::Text* labelOf(engine::Button& b) {
  if (auto* t = b.getComponent<engine::Text>()) return t;
  return b.object().getComponentInChildren<engine::Text>(true);
}

}  // namespace

void ParentGate::onCreate() {
  if (engine::Object* p = panel.get()) p->setActive(false);
  // The scene's gate for every link out of the game that names no gate of its own.
  engine::Ref<ParentGate> self(this);
  world().service<engine::LinksOut>().setGate(this, [self](std::function<void()> passed) {
    if (ParentGate* g = self.get()) g->ask(std::move(passed));
  });
}

void ParentGate::onDestroy() { world().service<engine::LinksOut>().clearGate(this); }

bool ParentGate::isOpen() const {
  engine::Object* p = panel.get();
  return p && p->activeSelf() && static_cast<bool>(passed_);
}

void ParentGate::ask(std::function<void()> passed) {
  if (!required) {
    if (passed) passed();
    return;
  }
  if (numberButtons.size() < 2 || !panel) {
    // A gate that cannot ask lets nothing through: a broken scene must not open links freely.
    engine::Log::error("ParentGate: needs a panel and at least two number buttons", &object());
    return;
  }
  passed_ = std::move(passed);
  newPuzzle();
  panel->setActive(true);
}

namespace {

/// For each tile, the rank of its number (0 = the smallest): the order a grown-up taps.
std::vector<int> ranksOf(const std::vector<int>& numbers) {
  std::vector<int> ranks(numbers.size(), 0);
  for (size_t i = 0; i < numbers.size(); ++i)
    for (int v : numbers) ranks[i] += v < numbers[i];
  return ranks;
}

}  // namespace

void ParentGate::newPuzzle() {
  // Nothing of the last puzzle carries over: no number comes back, and no tile keeps its place
  // in the tapping order. A child who watched a grown-up (or learnt the tiles by heart) cannot
  // repeat the taps.
  const std::vector<int> last = numbers_;
  const std::vector<int> lastRanks = ranksOf(last);
  auto movedEverywhere = [&lastRanks](const std::vector<int>& ranks) {
    for (size_t i = 0; i < ranks.size(); ++i)
      if (ranks[i] == lastRanks[i]) return false;
    return true;
  };
  const size_t n = numberButtons.size();
  // Two-digit numbers: 90 of them, so a new set avoiding the last one needs n <= 45.
  const bool avoidLast = 2 * n <= 90;
  for (int attempt = 0;; ++attempt) {
    numbers_.clear();
    while (numbers_.size() < n) {
      int v = world().random().range(10, 100);
      if (std::find(numbers_.begin(), numbers_.end(), v) == numbers_.end() &&
          (!avoidLast || std::find(last.begin(), last.end(), v) == last.end()))
        numbers_.push_back(v);
    }
    const std::vector<int> ranks = ranksOf(numbers_);
    if (last.size() != n || movedEverywhere(ranks) || attempt > 1000) break;
  }
  solved_ = 0;
  for (size_t i = 0; i < n; ++i) {
    engine::Button* b = numberButtons[i].get();
    if (!b) continue;
    b->interactable = true;
    if (engine::Text* t = labelOf(*b)) t->text = std::to_string(numbers_[i]);
  }
}

void ParentGate::tapNumber(int index) {
  if (!isOpen() || index < 0 || static_cast<size_t>(index) >= numbers_.size()) return;
  std::vector<int> sorted = numbers_;
  std::sort(sorted.begin(), sorted.end());
  // solved_ is also the rank of the number expected next. With 42, 17, 88, 30 on the buttons the
  // sorted list is 17, 30, 42, 88: the first tap must be index 1, the second index 3. Tapping a
  // solved number again counts as wrong.
  if (numbers_[static_cast<size_t>(index)] != sorted[static_cast<size_t>(solved_)]) {
    engine::Log::info("Parent gate: wrong order");
    close();
    return;
  }
  if (engine::Button* b = numberButtons[static_cast<size_t>(index)].get()) b->interactable = false;
  ++solved_;
  if (static_cast<size_t>(solved_) < numbers_.size()) return;
  // The action is moved out first because close clears passed_. It runs last, with the gate
  // already closed, so it may call ask again without its new puzzle being shut.
  std::function<void()> action = std::move(passed_);
  close();
  if (action) action();
}

void ParentGate::close() {
  passed_ = nullptr;
  solved_ = 0;
  if (engine::Object* p = panel.get()) p->setActive(false);
}
