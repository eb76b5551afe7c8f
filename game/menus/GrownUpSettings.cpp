#include "game/menus/GrownUpSettings.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/flow/PlaySettings.h"

ENGINE_COMPONENT(GrownUpSettings, engine::Behaviour)

namespace {

engine::Text* textOf(engine::Object* o) { return o ? o->getComponent<engine::Text>() : nullptr; }

engine::Object* childNamed(engine::Object& o, const std::string& name) {
  for (int i = 0; i < o.transform().childCount(); ++i)
    if (engine::Object& c = o.transform().child(i)->object(); c.name() == name) return &c;
  return nullptr;
}

}  // namespace

std::vector<GrownUpSettings::Row> GrownUpSettings::builtInRows() {
  engine::World& w = world();
  // A setting kept as a number in the preferences, with one word per value.
  auto stored = [&w](std::string label, const char* key, std::vector<std::string> choices, int top) {
    return Row{std::move(label), std::move(choices),
               [&w, key, top] { return std::clamp(w.prefs().getInt(key, 0), 0, top); },
               [&w, key](int v) { PlaySettings::set(w, key, v); }};
  };
  return {
      stored("Scanning", PlaySettings::kScanning, {"Off", "Slow", "Medium", "Fast"}, 3),
      stored("A pressed tool works", PlaySettings::kToolToggles, {"While held", "Till pressed"}, 1),
      stored("Reduced motion", PlaySettings::kReducedMotion, {"Off", "On"}, 1),
      stored("Hints by shape too", PlaySettings::kHintShapes, {"Off", "On"}, 1),
  };
}

GrownUpSettings* GrownUpSettings::in(engine::World& world) {
  GrownUpSettings* found = nullptr;
  world.forEachObject([&found](engine::Object& o) {
    if (!found && o.activeInHierarchy())
      if (auto* g = o.getComponent<GrownUpSettings>(); g && g->enabled()) found = g;
  });
  return found;
}

void GrownUpSettings::onStart() {
  for (Row& r : builtInRows()) entries_.push_back({nextId_++, std::move(r), {}});
  if (engine::Button* b = openButton.get()) listen(b->onClick, [this] { open(); }, engine::ListenWhile::Alive);
  if (engine::Button* b = closeButton.get()) listen(b->onClick, [this] { close(); }, engine::ListenWhile::Alive);
  if (engine::Object* t = rowTemplate.get()) t->setActive(false);
}

engine::Registration GrownUpSettings::addRow(Row row) {
  const int id = nextId_++;
  entries_.push_back({id, std::move(row), {}});
  built_ = false;
  if (isOpen()) build();
  engine::Ref<GrownUpSettings> self(this);
  return engine::Registration([self, id] {
    GrownUpSettings* g = self.get();
    if (!g) return;
    auto it = std::find_if(g->entries_.begin(), g->entries_.end(), [id](const Entry& e) { return e.id == id; });
    if (it == g->entries_.end()) return;
    if (engine::Object* shown = it->shown.get()) g->world().destroy(*shown);
    g->entries_.erase(it);
    g->built_ = false;
    if (g->isOpen()) g->build();
  });
}

void GrownUpSettings::build() {
  engine::Object* parent = rows.get();
  engine::Object* templ = rowTemplate.get();
  if (!parent || !templ) {
    engine::Log::error("GrownUpSettings: no rows or no row template", &object());
    return;
  }
  for (Entry& e : entries_)
    if (engine::Object* old = e.shown.get()) {
      world().destroy(*old);
      e.shown = nullptr;
    }
  // From the top edge of the rows' rectangle down.
  const auto* area = parent->getComponent<engine::UiRect>();
  const float top = (area ? area->size.y * 0.5f : 0.0f) - rowSpacing * 0.5f;
  for (size_t i = 0; i < entries_.size(); ++i) {
    engine::Object& copy = world().instantiate(*templ, {}, parent);
    copy.transform().setLocalPosition({0, top - rowSpacing * static_cast<float>(i), 0});
    copy.setActive(true);
    entries_[i].shown = &copy;
    if (engine::Text* label = textOf(childNamed(copy, "Label"))) label->text = entries_[i].row.label;
    engine::Object* value = childNamed(copy, "Value");
    if (auto* b = value ? value->getComponent<engine::Button>() : nullptr) {
      const int id = entries_[i].id;
      listen(b->onClick, [this, id] {
        for (size_t k = 0; k < entries_.size(); ++k)
          if (entries_[k].id == id) stepRow(static_cast<int>(k));
      }, engine::ListenWhile::Alive);
    } else {
      engine::Log::error("GrownUpSettings: the row template has no \"Value\" button", &object());
    }
  }
  built_ = true;
  refreshWords();
}

void GrownUpSettings::refreshWords() {
  for (Entry& e : entries_) {
    engine::Object* shown = e.shown.get();
    engine::Object* value = shown ? childNamed(*shown, "Value") : nullptr;
    engine::Text* words = value ? textOf(childNamed(*value, "Words")) : nullptr;
    if (!words || e.row.choices.empty()) continue;
    const int c = e.row.current ? e.row.current() : 0;
    words->text = e.row.choices[static_cast<size_t>(std::clamp(c, 0, static_cast<int>(e.row.choices.size()) - 1))];
  }
}

void GrownUpSettings::stepRow(int index) {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return;
  Row& r = entries_[static_cast<size_t>(index)].row;
  if (r.choices.empty() || !r.choose) return;
  const int n = static_cast<int>(r.choices.size());
  const int now = r.current ? r.current() : 0;
  r.choose(((now % n) + n + 1) % n);
  refreshWords();
}

void GrownUpSettings::open() {
  if (ParentGate* gate = parentGate.get()) {
    engine::Ref<GrownUpSettings> self(this);
    gate->ask([self] {
      if (GrownUpSettings* g = self.get()) g->show();
    });
  } else {
    show();
  }
}

void GrownUpSettings::show() {
  engine::Object* p = panel.get();
  if (!p) {
    engine::Log::error("GrownUpSettings: no panel to show", &object());
    return;
  }
  p->setActive(true);
  if (!built_) build();
  refreshWords();
}

void GrownUpSettings::close() {
  if (engine::Object* p = panel.get()) p->setActive(false);
}

bool GrownUpSettings::isOpen() const {
  const engine::Object* p = panel.get();
  return p && p->activeInHierarchy();
}

std::vector<std::pair<std::string, std::string>> GrownUpSettings::shownRows() const {
  std::vector<std::pair<std::string, std::string>> out;
  for (const Entry& e : entries_) {
    engine::Object* shown = e.shown.get();
    engine::Object* value = shown ? childNamed(*shown, "Value") : nullptr;
    engine::Text* label = shown ? textOf(childNamed(*shown, "Label")) : nullptr;
    engine::Text* words = value ? textOf(childNamed(*value, "Words")) : nullptr;
    if (label && words) out.emplace_back(label->text, words->text);
  }
  return out;
}
