// The grown-ups' choice of language: a small panel behind the parent gate with one row, the
// chosen language's own name between two arrows that step through the languages the game has.
// Each step shows the new language at once and keeps it (LanguageChoice). While the panel is
// open the main menu is inert and the back key closes the panel.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "game/menus/MainMenu.h"
#include "game/menus/ParentGate.h"

class LanguagePanel : public engine::Behaviour {
 public:
  /// What is shown while the panel is open (its dim and its dialog).
  engine::Ref<engine::Object> panel;
  /// The gate a grown-up passes first; none: the panel opens at once.
  engine::Ref<ParentGate> parentGate;
  /// The main menu's controller, inert while the panel is open.
  engine::Ref<MainMenu> mainMenu;

  /// Asks the parent gate, then opens the panel.
  void open();
  /// The language before / after the current one, in code order (wrapping round).
  void step(int direction);
  void close();
  bool isOpen() const;

  void onFrame() override;

  static void reflect(engine::Fields<LanguagePanel>& f) {
    f.field("panel", &LanguagePanel::panel)
        .field("parentGate", &LanguagePanel::parentGate)
        .field("mainMenu", &LanguagePanel::mainMenu);
  }

 private:
  void show();
  void menuLive(bool live);
  bool menuWasLive_ = false;
  bool restoreMenu_ = false;  // the next frame, after a back key that closed the panel
};
