// The grown-ups' play settings: a board behind the parent gate, opened by the sliders button of
// the main menu. Each row is a label and a button that steps to the row's next choice; the
// choice is kept in the preferences and takes effect at once. The built-in rows: scanning (off,
// slow, medium, fast), how a tool pressed by key works (while held, or until pressed again),
// reduced motion, hints told apart by shape and motion, and the language of the grown-ups' words.
//
// Adding a row:
//   - for a setting of this board's own kind, add an entry to builtInRows() in the .cpp;
//   - from another behaviour, find the board (GrownUpSettings::in(world)) in its onStart and
//     call addRow(); keep the returned Registration for as long as the row should be there
//     (a member of that behaviour), and the row goes when it ends.
// Rows are laid out top down in the order added, built-in ones first; the board is remade when
// rows come or go. A row's words are given by whoever adds it, in English, each with the key of
// its words in the catalogues (assets/lang) when it has one: the board shows the language's.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/core/Registration.h"
#include "engine/ui/Button.h"
#include "game/menus/ParentGate.h"

class GrownUpSettings : public engine::Behaviour {
 public:
  /// The menu's button that opens the board (through the parent gate).
  engine::Ref<engine::Button> openButton;
  /// Shown while the board is open.
  engine::Ref<engine::Object> panel;
  engine::Ref<engine::Button> closeButton;
  /// The rows are made under it, top down from the top edge of its UiRect.
  engine::Ref<engine::Object> rows;
  /// Copied for each row: a "Label" Text, and a "Value" Button whose "Words" child is a Text.
  engine::Ref<engine::Object> rowTemplate;
  /// Canvas units from one row to the next.
  float rowSpacing = 96;
  /// The grown-up check before the board opens (none: it opens at once).
  engine::Ref<ParentGate> parentGate;

  struct Row {
    /// What the row sets, for the grown-up.
    std::string label;
    /// The choices' words, in order.
    std::vector<std::string> choices;
    /// The choice in force now (an index into choices).
    std::function<int()> current;
    /// Takes (stores and applies) a choice.
    std::function<void(int)> choose;
    /// The catalogue keys of the label and of each choice (empty, or fewer than the choices:
    /// those words are shown as given).
    std::string labelKey;
    std::vector<std::string> choiceKeys;
  };
  /// Adds a row below the others (see the top of this file).
  [[nodiscard]] engine::Registration addRow(Row row);

  /// Asks the parent gate, then shows the board.
  void open();
  void close();
  bool isOpen() const;
  /// Steps row `index` to its next choice (its button's click).
  void stepRow(int index);
  /// The rows' labels and their current choices' words, as shown (for tests).
  std::vector<std::pair<std::string, std::string>> shownRows() const;

  /// The board of the current scene, or nullptr.
  static GrownUpSettings* in(engine::World& world);

  void onStart() override;

  static void reflect(engine::Fields<GrownUpSettings>& f) {
    f.field("openButton", &GrownUpSettings::openButton)
        .field("panel", &GrownUpSettings::panel)
        .field("closeButton", &GrownUpSettings::closeButton)
        .field("rows", &GrownUpSettings::rows)
        .field("rowTemplate", &GrownUpSettings::rowTemplate)
        .field("rowSpacing", &GrownUpSettings::rowSpacing)
        .field("parentGate", &GrownUpSettings::parentGate);
  }

 private:
  struct Entry {
    int id;
    Row row;
    engine::Ref<engine::Object> shown;  // its copy of the template
  };
  void build();
  void refreshWords();
  /// The current language's words under `key`, or `words` when there is no key or catalogue.
  const std::string& say(const std::string& key, const std::string& words) const;
  void show();
  std::vector<Row> builtInRows();

  std::vector<Entry> entries_;
  int nextId_ = 1;
  bool built_ = false;
};
