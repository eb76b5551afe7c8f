// The grown-ups' choice of language: a row of the grown-ups' board in the main menu, behind the
// parent gate. Each press steps to the next language (each named in its own words); the whole
// board, the menu's keyed texts and the stored preference follow at once.
#include <gtest/gtest.h>

#include "engine/ui/Language.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/menus/GrownUpSettings.h"
#include "game/menus/LanguageChoice.h"
#include "tests/game/menus/MenuFixture.h"

namespace {

using menutest::MenuWorld;
using Rows = std::vector<std::pair<std::string, std::string>>;

const char* kBoard = "Grown-ups UI/Grown-ups/Panel";

struct LanguageMenu : MenuWorld {
  LanguageMenu() : MenuWorld({{"FirstTimeGamePlay", 1}, {"ConsentSet", 0}}) {
    std::string error;
    EXPECT_TRUE(LanguageChoice::start(world(), CARWASH_SOURCE_DIR "/assets/lang", "", error));
    loadMenu();
    run(0.5f);
  }
  GrownUpSettings& board() { return *at("Grown-ups UI/Grown-ups").getComponent<GrownUpSettings>(); }
  std::string shown(const std::string& path) { return at(path).getComponent<engine::Text>()->text; }
  std::string current() { return world().service<engine::Language>().current(); }
  /// Taps the choice button of the board's last row (the language).
  void tapLanguage() {
    engine::Object* rows = board().rows.get();
    engine::Object* row = rows->child(rows->childCount() - 1);
    engine::Object* value = nullptr;
    for (int i = 0; i < row->childCount(); ++i)
      if (row->child(i)->name() == "Value") value = row->child(i);
    ASSERT_NE(value, nullptr);
    const engine::Rect r = value->getComponent<engine::UiRect>()->screenRect();
    const float x = r.x + r.w / 2, y = static_cast<float>(tw.platform().screenSize().y) - (r.y + r.h / 2);
    tw.mouseDown(x, y);
    tw.mouseUp(x, y);
  }
};

TEST(LanguageRow, BehindTheGateEachPressStepsToTheNextLanguageAndKeepsIt) {
  LanguageMenu m;
  m.tap("UI/btnGrownUps");
  EXPECT_FALSE(m.active(kBoard)) << "nothing before the gate is passed";
  m.solveGate();
  ASSERT_TRUE(m.active(kBoard));
  EXPECT_EQ(m.board().shownRows(), (Rows{{"Scanning", "Off"}, {"A pressed tool works", "While held"},
                                        {"Reduced motion", "Off"}, {"Hints by shape too", "Off"},
                                        {"Language", "English"}}));

  // In code order: de en es fr it nl pl pt ru sv tr, and round again.
  struct Step {
    const char* code;
    Rows rows;
    const char* title;
    const char* home;  // the home question, a keyed text elsewhere in the scene
  } steps[] = {
      {"es", {{"Barrido", "Desactivado"}, {"Una herramienta actúa", "Mientras se pulsa"},
              {"Menos movimiento", "Desactivado"}, {"Pistas también por forma", "Desactivado"}, {"Idioma", "Español"}},
       "Para adultos", "¿Volver al menú principal?"},
      {"fr", {{"Défilement", "Désactivé"}, {"Un outil agit", "Tant qu’on appuie"}, {"Moins d’animations", "Désactivé"},
              {"Indices par la forme aussi", "Désactivé"}, {"Langue", "Français"}},
       "Pour les adultes", "Revenir au menu principal\u00A0?"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.code);
    m.tapLanguage();
    EXPECT_EQ(m.current(), s.code);
    EXPECT_EQ(m.board().shownRows(), s.rows);
    EXPECT_EQ(m.shown(std::string(kBoard) + "/Dialog/Title"), s.title);
    EXPECT_EQ(m.shown("Settings/Confirmation/Popup/Dialog/Question"), s.home);
    EXPECT_EQ(m.pref(LanguageChoice::kPref), engine::Language::codeNumber(s.code));
  }
  for (int i = 0; i < 7; ++i) m.tapLanguage();  // it nl pl pt ru sv tr
  EXPECT_EQ(m.current(), "tr");
  m.tapLanguage();
  EXPECT_EQ(m.current(), "de") << "after the last, the first again";
  EXPECT_EQ(m.board().shownRows().back(), (std::pair<std::string, std::string>{"Sprache", "Deutsch"}));
}

TEST(LanguageRow, ABoardWithoutCataloguesHasNoLanguageRow) {
  MenuWorld m({{"FirstTimeGamePlay", 1}, {"ConsentSet", 0}});
  m.loadMenu();
  m.tap("UI/btnGrownUps");
  m.solveGate();
  ASSERT_TRUE(m.active(kBoard));
  EXPECT_EQ(m.at("Grown-ups UI/Grown-ups").getComponent<GrownUpSettings>()->shownRows().size(), 4u)
      << "nothing to choose from";
}

}  // namespace
