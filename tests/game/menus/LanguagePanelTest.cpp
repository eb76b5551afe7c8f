// The grown-ups' choice of language in the main menu: the globe button asks the parent gate
// first; behind it the arrows step through the languages, each shown at once in every keyed
// text and kept in the preferences; the back key closes the panel without opening the exit
// popup, and the menu is live again after it.
#include <gtest/gtest.h>

#include "engine/ui/Language.h"
#include "engine/ui/Text.h"
#include "game/menus/LanguageChoice.h"
#include "game/menus/LanguagePanel.h"
#include "game/menus/ParentGate.h"
#include "tests/game/menus/MenuFixture.h"

namespace {

using menutest::MenuWorld;

const char* kPanel = "Language UI/Language Panel/Panel";
const char* kDialog = "Language UI/Language Panel/Panel/Dialog";

struct LanguageMenu : MenuWorld {
  LanguageMenu() : MenuWorld({{"FirstTimeGamePlay", 1}, {"ConsentSet", 0}}) {
    std::string error;
    EXPECT_TRUE(LanguageChoice::start(world(), CARWASH_SOURCE_DIR "/assets/lang", "", error));
    loadMenu();
    run(0.5f);
  }
  std::string shown(const std::string& path) { return at(path).getComponent<engine::Text>()->text; }
  std::string current() { return world().service<engine::Language>().current(); }
};

TEST(LanguagePanel, BehindTheGateTheArrowsChooseAndKeepTheLanguage) {
  LanguageMenu m;
  ASSERT_TRUE(m.buttonOn("UI/btnLanguage"));
  m.tap("UI/btnLanguage");
  EXPECT_FALSE(m.active(kPanel)) << "nothing before the gate is passed";
  m.solveGate();
  ASSERT_TRUE(m.active(kPanel));
  EXPECT_EQ(m.shown(std::string(kDialog) + "/Name"), "English");
  EXPECT_EQ(m.shown(std::string(kDialog) + "/Title"), "Language");

  // The languages in code order: de en es fr it nl pl pt ru sv tr, round at both ends.
  struct Step {
    const char* button;
    const char* code;
    const char* name;
    const char* title;
  } steps[] = {{"Next", "es", "Español", "Idioma"},    {"Previous", "en", "English", "Language"},
               {"Previous", "de", "Deutsch", "Sprache"}, {"Previous", "tr", "Türkçe", "Dil"},
               {"Next", "de", "Deutsch", "Sprache"},    {"Previous", "tr", "Türkçe", "Dil"},
               {"Previous", "sv", "Svenska", "Språk"}};
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.button) + " to " + s.code);
    m.tap(std::string(kDialog) + "/" + s.button);
    EXPECT_EQ(m.current(), s.code);
    EXPECT_EQ(m.shown(std::string(kDialog) + "/Name"), s.name);
    EXPECT_EQ(m.shown(std::string(kDialog) + "/Title"), s.title);
    EXPECT_EQ(m.pref(LanguageChoice::kPref), engine::Language::codeNumber(s.code));
  }
  // Every keyed text of the scene follows, hidden ones included.
  EXPECT_EQ(m.shown("Settings/Confirmation/Popup/Dialog/Question"), "Tillbaka till huvudmenyn?");
  EXPECT_EQ(m.shown("UI/Exit Popup/Panel/Question"), "Avsluta spelet?");

  m.tap(std::string(kDialog) + "/OK");
  EXPECT_FALSE(m.active(kPanel));
  m.back();
  EXPECT_TRUE(m.active("UI/Exit Popup")) << "the menu is live again";
}

TEST(LanguagePanel, AWrongTapOnTheGateOpensNothing) {
  LanguageMenu m;
  m.tap("UI/btnLanguage");
  auto* gate = m.at("Gate UI/Parent Gate").getComponent<ParentGate>();
  ASSERT_TRUE(gate->isOpen());
  int largest = 0;
  for (int i = 1; i < 4; ++i)
    if (gate->numbers()[static_cast<size_t>(i)] > gate->numbers()[static_cast<size_t>(largest)]) largest = i;
  m.tap("Gate UI/Parent Gate/Panel/Dialog/Number " + std::to_string(largest));
  EXPECT_FALSE(gate->isOpen());
  m.run(0.5f);
  EXPECT_FALSE(m.active(kPanel));
  EXPECT_EQ(m.current(), "en");
  EXPECT_EQ(m.pref(LanguageChoice::kPref), -1);
}

TEST(LanguagePanel, TheBackKeyClosesThePanelAndOnlyThePanel) {
  LanguageMenu m;
  m.tap("UI/btnLanguage");
  m.solveGate();
  ASSERT_TRUE(m.active(kPanel));
  m.back();
  EXPECT_FALSE(m.active(kPanel));
  m.step(2);
  EXPECT_FALSE(m.active("UI/Exit Popup")) << "the back key that closed the panel opens nothing else";
  m.back();
  EXPECT_TRUE(m.active("UI/Exit Popup")) << "the next back key is the menu's again";
}

}  // namespace
