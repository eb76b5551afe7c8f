/*
 * Keeps a list of setting rows and shows each as a copy of a template object whose button steps
 * through the row's choices. Rows carry their own functions for reading and storing a value, so
 * the board holds no setting itself and reads the current choice again whenever it writes the
 * words. Copies are made on first showing and remade after the list changes; built_ records
 * whether they match the list. Opening goes through the parent gate when one is set, then show()
 * builds if needed and refreshes the words.
 */
#include "game/menus/GrownUpSettings.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Language.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/flow/PlaySettings.h"
#include "game/menus/LanguageChoice.h"

ENGINE_COMPONENT(GrownUpSettings, engine::Behaviour)

namespace {

engine::Text* textOf(engine::Object* o) { return o ? o->getComponent<engine::Text>() : nullptr; }

// Looks at direct children only and returns the first match, or nullptr.
engine::Object* childNamed(engine::Object& o, const std::string& name) {
  for (int i = 0; i < o.transform().childCount(); ++i)
    if (engine::Object& c = o.transform().child(i)->object(); c.name() == name) return &c;
  return nullptr;
}

}  // namespace

std::vector<GrownUpSettings::Row> GrownUpSettings::builtInRows() {
  engine::World& w = world();
  // A setting kept as a number in the preferences, with one word per value.
  // A setting kept as a number in the preferences, with one word per value; `keys` name the
  // words in the catalogues ("grownups.<label>", "grownups.<choice>").
  auto stored = [&w](std::string label, const char* key, std::vector<std::string> choices, int top,
                     std::string labelKey, std::vector<std::string> choiceKeys) {
    // The stored number is clamped to 0..top, so top must be the last index of choices: with top
    // 3, a stored 7 reads as 3 and a missing key as 0. The functions keep the key pointer, not a
    // copy of its text, so it must outlive the row.
    return Row{std::move(label), std::move(choices),
               [&w, key, top] { return std::clamp(w.prefs().getInt(key, 0), 0, top); },
               [&w, key](int v) { PlaySettings::set(w, key, v); }, std::move(labelKey), std::move(choiceKeys)};
  };
  std::vector<Row> rows{
      stored("Scanning", PlaySettings::kScanning, {"Off", "Slow", "Medium", "Fast"}, 3, "grownups.scanning",
             {"grownups.off", "grownups.slow", "grownups.medium", "grownups.fast"}),
      stored("A pressed tool works", PlaySettings::kToolToggles, {"While held", "Till pressed"}, 1,
             "grownups.tool_press", {"grownups.while_held", "grownups.till_pressed"}),
      stored("Reduced motion", PlaySettings::kReducedMotion, {"Off", "On"}, 1, "grownups.reduced_motion",
             {"grownups.off", "grownups.on"}),
      stored("Hints by shape too", PlaySettings::kHintShapes, {"Off", "On"}, 1, "grownups.hint_shapes",
             {"grownups.off", "grownups.on"}),
  };
  // The language: each choice in its own language, whatever the language now.
  const auto* language = w.findService<engine::Language>();
  const std::vector<std::string> codes = language ? language->codes() : std::vector<std::string>{};
  // With fewer than two languages there is nothing to step to, so the row is left out; this also
  // covers a world without the language service.
  if (codes.size() > 1) {
    std::vector<std::string> names;
    for (const std::string& code : codes) {
      const std::string* name = language->catalogue(code)->find("language.name");
      names.push_back(name ? *name : code);
    }
    // The functions hold their own copy of codes, in the same order as names, so an index means
    // the same language in both. No choice keys are given, which keeps each name untranslated.
    rows.push_back(Row{"Language", std::move(names),
                       [&w, codes] {
                         const std::string& now = w.service<engine::Language>().current();
                         return static_cast<int>(std::find(codes.begin(), codes.end(), now) - codes.begin());
                       },
                       [&w, codes](int i) { LanguageChoice::choose(w, codes[static_cast<size_t>(i)]); },
                       "settings.language", {}});
  }
  return rows;
}

// May return words itself, so the result must not be kept longer than the argument; callers here
// copy it into a text at once.
const std::string& GrownUpSettings::say(const std::string& key, const std::string& words) const {
  const auto* language = key.empty() ? nullptr : world().findService<engine::Language>();
  return language ? language->text(key, words) : words;
}

// Takes the first enabled board on an active object; later ones are ignored.
GrownUpSettings* GrownUpSettings::in(engine::World& world) {
  GrownUpSettings* found = nullptr;
  world.forEachObject([&found](engine::Object& o) {
    if (!found && o.activeInHierarchy())
      if (auto* g = o.getComponent<GrownUpSettings>(); g && g->enabled()) found = g;
  });
  return found;
}

void GrownUpSettings::onStart() {
  // Only the list is filled here; the copies wait for the first showing.
  for (Row& r : builtInRows()) entries_.push_back({nextId_++, std::move(r), {}});
  if (engine::Button* b = openButton.get()) listen(b->onClick, [this] { open(); }, engine::ListenWhile::Alive);
  if (engine::Button* b = closeButton.get()) listen(b->onClick, [this] { close(); }, engine::ListenWhile::Alive);
  if (engine::Object* t = rowTemplate.get()) t->setActive(false);
}

// The row is tracked by an id that is never reused, because its position shifts when an earlier
// row is erased. The returned registration holds a Ref to the board, so ending it after the board
// is gone does nothing.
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
    // The copy must go before its entry is erased, since build() destroys only the copies of
    // entries still in the list.
    if (engine::Object* shown = it->shown.get()) g->world().destroy(*shown);
    g->entries_.erase(it);
    g->built_ = false;
    if (g->isOpen()) g->build();
  });
}

// Remakes every copy rather than patching, so positions always follow the list order without gaps.
// If the parent or template is missing it returns with built_ still false, and the next show()
// tries again.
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
  // The first row sits half a spacing below the top edge. With a height of 600 and a spacing of
  // 96, top is 300 - 48 = 252, and the next rows lie at 156 and 60.
  const float top = (area ? area->size.y * 0.5f : 0.0f) - rowSpacing * 0.5f;
  for (size_t i = 0; i < entries_.size(); ++i) {
    engine::Object& copy = world().instantiate(*templ, {}, parent);
    copy.transform().setLocalPosition({0, top - rowSpacing * static_cast<float>(i), 0});
    // onStart() switched the template off, so the copy is switched on explicitly.
    copy.setActive(true);
    entries_[i].shown = &copy;
    if (engine::Text* label = textOf(childNamed(copy, "Label")))
      label->text = say(entries_[i].row.labelKey, entries_[i].row.label);
    engine::Object* value = childNamed(copy, "Value");
    if (auto* b = value ? value->getComponent<engine::Button>() : nullptr) {
      // The click carries the row's id and finds its position when pressed; if no entry has that
      // id, nothing happens.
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
  // The labels too: a row may have changed the language.
  for (Entry& e : entries_) {
    engine::Object* shown = e.shown.get();
    if (engine::Text* label = shown ? textOf(childNamed(*shown, "Label")) : nullptr)
      label->text = say(e.row.labelKey, e.row.label);
    engine::Object* value = shown ? childNamed(*shown, "Value") : nullptr;
    engine::Text* words = value ? textOf(childNamed(*value, "Words")) : nullptr;
    // A row without choices still gets its label, but its value keeps the template's words.
    if (!words || e.row.choices.empty()) continue;
    const int c = e.row.current ? e.row.current() : 0;
    // A reading outside the choices shows the nearest one: with four choices, 9 gives index 3 and
    // -1 gives index 0.
    const size_t i = static_cast<size_t>(std::clamp(c, 0, static_cast<int>(e.row.choices.size()) - 1));
    // A choice beyond the end of choiceKeys gets an empty key, which makes say() return the given
    // words.
    words->text = say(i < e.row.choiceKeys.size() ? e.row.choiceKeys[i] : "", e.row.choices[i]);
  }
}

void GrownUpSettings::stepRow(int index) {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return;
  Row& r = entries_[static_cast<size_t>(index)].row;
  if (r.choices.empty() || !r.choose) return;
  const int n = static_cast<int>(r.choices.size());
  const int now = r.current ? r.current() : 0;
  // Adding n keeps the sum positive, as the remainder of a negative number is negative or zero in
  // C++. With n = 4, 1 gives 6 % 4 = 2, 3 wraps to 8 % 4 = 0, and -1 gives 4 % 4 = 0.
  r.choose(((now % n) + n + 1) % n);
  refreshWords();
}

void GrownUpSettings::open() {
  if (ParentGate* gate = parentGate.get()) {
    // The gate may answer after this board is gone, so the callback checks a Ref instead of
    // holding this.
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
  // Needed when the copies already exist, because a setting or the language may have changed while
  // the board was closed.
  refreshWords();
}

// The copies stay under the hidden panel for the next opening.
void GrownUpSettings::close() {
  if (engine::Object* p = panel.get()) p->setActive(false);
}

// A panel under an inactive parent counts as closed, so addRow() then leaves the building to
// show().
bool GrownUpSettings::isOpen() const {
  const engine::Object* p = panel.get();
  return p && p->activeInHierarchy();
}

// Reads the text objects rather than the list, so it is empty before the first build and skips
// rows lacking a label or value text.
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
