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

void ParentGate::newPuzzle() {
  numbers_.clear();
  solved_ = 0;
  while (numbers_.size() < numberButtons.size()) {
    int v = world().random().range(10, 100);
    if (std::find(numbers_.begin(), numbers_.end(), v) == numbers_.end()) numbers_.push_back(v);
  }
  for (size_t i = 0; i < numberButtons.size(); ++i) {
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
  if (numbers_[static_cast<size_t>(index)] != sorted[static_cast<size_t>(solved_)]) {
    engine::Log::info("Parent gate: wrong order");
    close();
    return;
  }
  if (engine::Button* b = numberButtons[static_cast<size_t>(index)].get()) b->interactable = false;
  ++solved_;
  if (static_cast<size_t>(solved_) < numbers_.size()) return;
  std::function<void()> action = std::move(passed_);
  close();
  if (action) action();
}

void ParentGate::close() {
  passed_ = nullptr;
  solved_ = 0;
  if (engine::Object* p = panel.get()) p->setActive(false);
}
