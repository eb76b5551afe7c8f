// Where the start language comes from: --lang over a grown-up's stored choice over the
// device's preferred languages over English; and a grown-up's choice shown at once and kept.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/ui/Language.h"
#include "engine/ui/Text.h"
#include "game/menus/LanguageChoice.h"
#include "support/TestWorld.h"

namespace {

// An absolute path into the source tree, so the tests find the word lists from whatever folder
// they are run in.
const std::string kLang = CARWASH_SOURCE_DIR "/assets/lang";

// Each case gets a fresh world and is checked three ways: the language chosen, the full log, and
// the stored preference left as it was.
TEST(LanguageChoice, CommandLineThenStoredChoiceThenDeviceThenEnglish) {
  // The preference is an integer, so a language code is stored as its number; "ja" is 271, as the
  // log line below shows.
  const int de = engine::Language::codeNumber("de"), sv = engine::Language::codeNumber("sv");
  struct Case {
    const char* name;
    std::string forced;
    int stored;  // 0: nothing stored
    std::vector<std::string> device;
    const char* chosen;
    // The sources are tried in turn. With a device list of ja, pl_PL the game lacks ja and moves
    // on to pl; region endings are ignored, whether written with - or _. An unusable stored number
    // is warned about and then skipped, so with an empty device list -4 ends in English.
    std::vector<std::string> logged;
  } cases[] = {
      {"nothing said", "", 0, {}, "en", {}},
      {"the device", "", 0, {"ru-RU", "en-US"}, "ru", {"INFO: Language: ru (the device prefers ru-RU, en-US)"}},
      {"the device's second", "", 0, {"ja", "pl_PL"}, "pl", {"INFO: Language: pl (the device prefers ja, pl_PL)"}},
      {"nothing the game speaks", "", 0, {"ja"}, "en", {"INFO: Language: en (the device prefers ja)"}},
      {"a stored choice", "", de, {"ru"}, "de", {"INFO: Language: de (a grown-up's choice)"}},
      {"a stored choice the game lacks", "", engine::Language::codeNumber("ja"), {"tr"}, "tr",
       {"WARNING: Language: the stored choice 271 names no language the game has; the device's languages decide",
        "INFO: Language: tr (the device prefers tr)"}},
      {"a damaged stored choice", "", -4, {}, "en",
       {"WARNING: Language: the stored choice -4 names no language the game has; the device's languages decide"}},
      {"the command line", "sv", de, {"ru"}, "sv", {"INFO: Language: sv (from the command line)"}},
      {"the command line, English", "en", sv, {"ru"}, "en", {"INFO: Language: en (from the command line)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::TestWorld tw;
    // Warnings are announced to the test world before start can log them. The nine characters cut
    // off are the "WARNING: " prefix, which only this table uses.
    for (const std::string& l : c.logged)
      if (l.rfind("WARNING: ", 0) == 0) tw.expectLog(l.substr(9));
    tw.platform().setPreferredLanguages(c.device);
    // Zero writes nothing, so those cases run with the preference truly missing.
    if (c.stored) tw.world().prefs().setInt(LanguageChoice::kPref, c.stored);
    std::string error;
    ASSERT_TRUE(LanguageChoice::start(tw.world(), kLang, c.forced, error)) << error;
    EXPECT_EQ(tw.world().service<engine::Language>().current(), c.chosen);
    std::vector<std::string> lines;
    // The log is rebuilt in the table's form and compared whole, so an extra, missing or reordered
    // line fails too.
    for (const engine::LogEntry& e : tw.log().entries())
      lines.push_back(std::string(e.level == engine::LogLevel::Warning ? "WARNING: " : "INFO: ") + e.text);
    EXPECT_EQ(lines, c.logged);
    // An unset preference reads as 0 here, which matches the table's mark for nothing stored.
    EXPECT_EQ(tw.world().prefs().getInt(LanguageChoice::kPref, 0), c.stored) << "starting stores nothing";
  }
}

TEST(LanguageChoice, AnUnknownCommandLineLanguageIsRefusedWithTheListOfLanguages) {
  testkit::TestWorld tw;
  std::string error;
  // Unlike an unknown stored or device language, an unknown forced one does not fall through to
  // the next source: start returns false and explains itself in error.
  EXPECT_FALSE(LanguageChoice::start(tw.world(), kLang, "xx", error));
  EXPECT_EQ(error, "--lang: no words for 'xx' (there are: de, en, es, fr, it, nl, pl, pt, ru, sv, tr)");
}

TEST(LanguageChoice, AGrownUpsChoiceIsShownAtOnceAndKeptForTheNextRun) {
  const std::string folder = ::testing::TempDir() + "language-choice-prefs";
  // A choice left by an earlier run would outrank the device's French and spoil the first check.
  std::filesystem::remove_all(folder);
  {
    // This world ends with the block, so the second one can know the choice only from the
    // preferences folder.
    testkit::TestWorld tw;
    tw.world().prefs().open(folder);
    tw.platform().setPreferredLanguages({"fr-FR"});
    std::string error;
    ASSERT_TRUE(LanguageChoice::start(tw.world(), kLang, "", error));
    engine::Text* question = nullptr;
    // The text is given only a key; its words come from the language in use. The world owns it, so
    // the pointer is good only inside this block.
    tw.build([&](engine::World& w) {
      question = &w.createObject("Question").addComponent<engine::Text>();
      question->key = "home.question";
    });
    EXPECT_EQ(question->text, "Revenir au menu principal\u00A0?");
    LanguageChoice::choose(tw.world(), "pl");
    EXPECT_EQ(question->text, "Wrócić do menu głównego?");
    tw.expectLog("Language: no words for 'xx'");
    // A refused code must change nothing: the text stays Polish, and the next run must still find
    // pl.
    LanguageChoice::choose(tw.world(), "xx");
    EXPECT_TRUE(tw.log().contains("Language: no words for 'xx'"));
    EXPECT_EQ(question->text, "Wrócić do menu głównego?");
  }
  // The next run, on a device that still prefers French.
  testkit::TestWorld tw;
  tw.world().prefs().open(folder);
  tw.platform().setPreferredLanguages({"fr-FR"});
  std::string error;
  ASSERT_TRUE(LanguageChoice::start(tw.world(), kLang, "", error));
  // Without the stored choice this would be fr, from the device's list.
  EXPECT_EQ(tw.world().service<engine::Language>().current(), "pl");
  EXPECT_TRUE(tw.log().contains("Language: pl (a grown-up's choice)"));
  std::filesystem::remove_all(folder);
}

}  // namespace
