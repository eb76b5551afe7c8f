// The world's language: catalogues read from a folder (a damaged one left out and reported),
// the device's locale names matched by their language, the English words standing in for a
// missing translation, and keyed texts following each choice.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/ui/Language.h"
#include "engine/ui/Text.h"
#include "support/TestWorld.h"

namespace {

using engine::Language;

// Any folder left under that name is deleted first, so a file from an earlier run cannot join the
// catalogues. Each stream is a temporary that closes at the end of its own statement, so the files
// are complete on disk when the path is returned.
std::string folderWith(const std::string& name, const std::vector<std::pair<std::string, std::string>>& files) {
  const std::string dir = ::testing::TempDir() + name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  for (const auto& [file, text] : files) std::ofstream(dir + "/" + file) << text;
  return dir;
}

// The tests run side by side (one process each): each gets a folder of its own.
std::string threeLanguages(const std::string& test) {
  // Three catalogues are good. The French one breaks on its second line and is dropped whole, its
  // good title included. The text file is passed over without a report. Only English has
  // only.english, which lets a test see the fallback.
  return folderWith("lang-three-" + test, {
                                      {"en.lang", "title = Privacy\nbody = Two numbers.\nonly.english = Kept\n"},
                                      {"de.lang", "title = Datenschutz\nbody = Zwei Zahlen.\n"},
                                      {"sv.lang", "title = Integritet\nbody = Två tal.\n"},
                                      {"fr.lang", "title = Confidentialité\nbroken line\n"},
                                      {"english.lang", "title = Wrong name\n"},
                                      {"notes.txt", "not a catalogue\n"},
                                  });
}

// The two files of that folder that are left out, each reported.
void expectLeftOut(testkit::TestWorld& tw) {
  // Called before install in each test, because the messages come while the folder is read.
  tw.expectLog("fr.lang, line 2: expected \"key = text\"");
  tw.expectLog("english.lang' is not named for a language");
}

TEST(Language, ReadsTheFolderAndLeavesOutWhatIsDamaged) {
  testkit::TestWorld tw;
  auto& language = tw.world().service<Language>();
  expectLeftOut(tw);
  tw.expectLog("No English words in");
  const std::string folder = threeLanguages("damaged");
  EXPECT_TRUE(language.install(folder));
  EXPECT_EQ(language.codes(), (std::vector<std::string>{"de", "en", "sv"}));
  const auto errors = tw.log().lines(engine::LogLevel::Error);
  // One error, for the damaged file: the misnamed file is logged at another level, or there would
  // be two.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("fr.lang, line 2: expected \"key = text\""), std::string::npos) << errors[0];
  EXPECT_TRUE(tw.log().contains("Language file '" + folder +
                                "/english.lang' is not named for a language (two or three letters a-z); left out"));

  // Without English nothing is installed: the scenes' own words stay.
  EXPECT_FALSE(language.install(folderWith("lang-no-english", {{"de.lang", "title = Datenschutz\n"}})));
  // The failed install has also dropped the three languages of the first one, so a false result
  // does not mean that the earlier state was kept.
  EXPECT_TRUE(language.codes().empty());
  EXPECT_EQ(language.text("title", "Scene words"), "Scene words");
}

TEST(Language, TheDevicesFirstLanguageThatTheGameSpeaks) {
  testkit::TestWorld tw;
  auto& language = tw.world().service<Language>();
  expectLeftOut(tw);
  ASSERT_TRUE(language.install(threeLanguages("match")));
  struct Case {
    std::vector<std::string> preferred;
    const char* chosen;
  } cases[] = {
      {{}, "en"},
      {{"de"}, "de"},
      {{"de-AT", "en-US"}, "de"},
      {{"sv_SE.UTF-8"}, "sv"},
      {{"SV-se"}, "sv"},
      {{"fi-FI", "sv-FI", "en"}, "sv"},  // the first the game has
      {{"ja-JP", "zh-Hans-CN"}, "en"},
      {{"fr-FR"}, "en"},  // its file is damaged
      {{"d"}, "en"},
      {{"deu"}, "en"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.preferred));
    // Only the language part counts, in either case: "sv_SE.UTF-8" and "SV-se" both give "sv". It
    // must match whole, so "deu" does not find "de". When nothing in the list matches, the answer
    // is "en".
    EXPECT_EQ(language.match(c.preferred), c.chosen);
  }
}

TEST(Language, KeyedTextsShowTheChosenWordsAndEnglishWhereATranslationIsMissing) {
  testkit::TestWorld tw;
  auto& language = tw.world().service<Language>();
  expectLeftOut(tw);
  ASSERT_TRUE(language.install(threeLanguages("texts")));
  engine::Text *title = nullptr, *onlyEnglish = nullptr, *unknown = nullptr, *plain = nullptr;
  tw.build([&](engine::World& w) {
    auto make = [&](const char* key, const char* words) {
      auto& t = w.createObject(key).addComponent<engine::Text>();
      t.key = key;
      t.text = words;
      return &t;
    };
    // One text for each way a lookup can end: translated everywhere, in English only, in no
    // catalogue, and without a key.
    title = make("title", "Privacy (scene)");
    onlyEnglish = make("only.english", "Kept (scene)");
    unknown = make("no.such.key", "Scene words");
    plain = make("", "Car Wash");
  });
  EXPECT_EQ(title->text, "Privacy") << "English words replace the scene's as the text is made";

  ASSERT_TRUE(language.choose("de"));
  EXPECT_EQ(language.current(), "de");
  EXPECT_EQ(title->text, "Datenschutz");
  EXPECT_EQ(onlyEnglish->text, "Kept");
  EXPECT_EQ(unknown->text, "Scene words");
  EXPECT_EQ(plain->text, "Car Wash");

  EXPECT_FALSE(language.choose("fr"));
  EXPECT_EQ(language.current(), "de") << "a language without words changes nothing";
  ASSERT_TRUE(language.choose("sv"));
  EXPECT_EQ(title->text, "Integritet");
  ASSERT_TRUE(language.choose("en"));
  EXPECT_EQ(title->text, "Privacy");
  // After three choices the scene's own words are still there for a key that no catalogue has.
  EXPECT_EQ(unknown->text, "Scene words");

  // A text made after the choice starts in the chosen language.
  ASSERT_TRUE(language.choose("de"));
  engine::Text* later = nullptr;
  tw.build([&](engine::World& w) {
    later = &w.createObject("later").addComponent<engine::Text>();
    later->key = "body";
  }, "Later");
  // This text was given a key but no words, so what it shows can only come from the German
  // catalogue.
  EXPECT_EQ(later->text, "Zwei Zahlen.");
}

TEST(Language, CodesAsPreferenceNumbers) {
  struct Case {
    const char* code;
    // Letters count from a = 1 in base 27, so "de" is 4 * 27 + 5 = 113 and "fil" is 171 * 27 + 12
    // = 4629. Zero is left free to mean "no valid code": wrong length, capitals, or anything but
    // letters.
    int number;
  } cases[] = {{"de", 4 * 27 + 5}, {"en", 5 * 27 + 14}, {"ru", 18 * 27 + 21}, {"fil", (6 * 27 + 9) * 27 + 12},
               {"", 0}, {"d", 0}, {"DE", 0}, {"de-AT", 0}, {"abcd", 0}, {"d3", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(Language::codeNumber(c.code), c.number);
    // Zero stands for many bad codes at once, so it cannot be turned back into the one it came
    // from.
    if (c.number) {
      EXPECT_EQ(Language::numberCode(c.number), c.code);
    }
  }
  // 27 is 1 * 27 + 0, and a zero digit is no letter. The last number needs five digits, more than
  // the three letters a code may have.
  for (int bad : {0, -5, 27, 27 * 27 * 27 * 27 + 1}) EXPECT_EQ(Language::numberCode(bad), "") << bad;
}

}  // namespace
