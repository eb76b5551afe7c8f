// The game's word catalogues as they ship (assets/lang): the eleven languages, each with every
// key of the English original and no other, every placeholder and line break of the original
// kept, a note for the translator on every English key, every key a scene names known, and
// every character drawn by the game's own font.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/platform/sdl/SdlTextRasterizer.h"
#include "engine/ui/Font.h"
#include "engine/ui/Language.h"
#include "support/TestWorld.h"

namespace {

// These tests check the shipped translations as data: they load the real asset files through the
// engine's Language service and hold each language against the English catalogue. Every test
// builds its own Installed, so none depends on another having run. The first compares keys, the
// second compares texts key by key, and the last two tie the catalogues to the scene files and to
// the font. The path is fixed at build time from the source directory.
const std::string kAssets = CARWASH_SOURCE_DIR "/assets";
// Compared as a whole list with the codes the service reports, so the order counts as well as the
// content.
const std::vector<std::string> kLanguages = {"de", "en", "es", "fr", "it", "nl", "pl", "pt", "ru", "sv", "tr"};

// The catalogues, installed the way the game installs them (a damaged one fails the test).
struct Installed {
  testkit::TestWorld tw;
  // Taken from the world above, so tw must stay declared first: members are built in declaration
  // order.
  engine::Language& language = tw.world().service<engine::Language>();
  Installed() {
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a constructor. The log
    // checks below still run and print the lines that explain a failed install.
    EXPECT_TRUE(language.install(kAssets + "/lang"));
    EXPECT_EQ(tw.log().lines(engine::LogLevel::Error), std::vector<std::string>{});
    EXPECT_EQ(tw.log().lines(engine::LogLevel::Warning), std::vector<std::string>{});
  }
};

// A set drops order and repeats, so the comparisons see only which keys exist.
std::set<std::string> keysOf(const engine::Catalogue& c) {
  std::set<std::string> keys;
  for (const auto& e : c.entries()) keys.insert(e.key);
  return keys;
}

TEST(Catalogues, EveryLanguageHasEveryEnglishKeyAndNoOther) {
  Installed in;
  // Stops the test on a mismatch, since the loop below dereferences the catalogue of each listed
  // code.
  ASSERT_EQ(in.language.codes(), kLanguages);
  const engine::Catalogue& en = *in.language.catalogue("en");
  const std::set<std::string> english = keysOf(en);
  for (const auto& e : en.entries()) EXPECT_FALSE(e.note.empty()) << "en: '" << e.key << "' has no note for translators";
  for (const std::string& code : kLanguages) {
    SCOPED_TRACE(code);
    const std::set<std::string> keys = keysOf(*in.language.catalogue(code));
    for (const std::string& k : english) EXPECT_TRUE(keys.count(k)) << "missing key '" << k << "'";
    for (const std::string& k : keys) EXPECT_TRUE(english.count(k)) << "key '" << k << "' is not in English";
  }
}

TEST(Catalogues, NoPlaceholderOrLineBreakIsLostInTranslation) {
  Installed in;
  const engine::Catalogue& en = *in.language.catalogue("en");
  auto count = [](const std::string& s, char c) { return std::count(s.begin(), s.end(), c); };
  for (const std::string& code : kLanguages) {
    const engine::Catalogue& c = *in.language.catalogue(code);
    for (const auto& e : en.entries()) {
      const std::string* t = c.find(e.key);
      if (!t) continue;  // the test above reports it
      SCOPED_TRACE(code + ": " + e.key + " = " + *t);
      auto mine = engine::Catalogue::placeholders(*t), theirs = engine::Catalogue::placeholders(e.text);
      // Translations may need another word order, so both lists are sorted first: a text using a
      // then b matches one using b then a.
      std::sort(mine.begin(), mine.end());
      std::sort(theirs.begin(), theirs.end());
      EXPECT_EQ(mine, theirs) << "the same placeholders";
      // Counting raw braces also catches a stray one that forms no placeholder.
      EXPECT_EQ(count(*t, '{'), count(e.text, '{')) << "no brace lost or added";
      EXPECT_EQ(count(*t, '}'), count(e.text, '}'));
      EXPECT_EQ(count(*t, '\n'), count(e.text, '\n')) << "the same forced line breaks";
      EXPECT_EQ(t->find('<'), std::string::npos) << "no markup: texts are plain";
      EXPECT_EQ(t->find("  "), std::string::npos) << "no double spaces";
    }
  }
}

// Every "key" of a Text in the shipped scenes is one the English catalogue has.
void collectKeys(const nlohmann::json& j, std::set<std::string>& out) {
  if (j.is_object()) {
    // A Text without a key is passed over. The walk then goes on into its children, so nested
    // Texts are found at any depth.
    if (j.value("type", "") == "Text" && j.contains("key")) out.insert(j["key"].get<std::string>());
    for (const auto& [k, v] : j.items()) collectKeys(v, out);
  } else if (j.is_array()) {
    for (const auto& v : j) collectKeys(v, out);
  }
}

TEST(Catalogues, EveryKeyThatASceneNamesIsInTheCatalogue) {
  Installed in;
  const std::set<std::string> english = keysOf(*in.language.catalogue("en"));
  std::set<std::string> used;
  for (const auto& f : std::filesystem::directory_iterator(kAssets + "/scenes")) {
    if (f.path().extension() != ".json") continue;
    std::ifstream s(f.path());
    collectKeys(nlohmann::json::parse(s), used);
  }
  // Guards against an empty walk: if no keys were collected, the loop below would pass without
  // checking anything.
  for (const char* k : {"notice.body", "consent.question", "privacy.body", "home.question", "exit.question",
                        "gate.instruction"})
    EXPECT_TRUE(used.count(k)) << k << " is shown by a scene";
  for (const std::string& k : used) EXPECT_TRUE(english.count(k)) << "a scene names the unknown key '" << k << "'";
}

TEST(Catalogues, TheGamesFontDrawsEveryCharacterOfEveryLanguage) {
  Installed in;
  engine::SdlTextRasterizer r;
  auto font = engine::Font::load(kAssets + "/fonts/DejaVuSans.ttf");
  // If covers() said yes to everything, the loop below would prove nothing.
  ASSERT_FALSE(r.covers(*font, U'\U0001F697')) << "the check can fail: the font has no car emoji";
  for (const std::string& code : kLanguages)
    for (const auto& e : in.language.catalogue(code)->entries())
      for (char32_t ch : engine::codePoints(e.text)) {
        if (ch == U'\n') continue;
        // The cast prints the code point as a number, so é appears as U+E9.
        EXPECT_TRUE(r.covers(*font, ch)) << code << ": " << e.key << " has U+" << std::hex << std::uppercase
                                         << static_cast<unsigned>(ch) << ", which the font cannot draw";
      }
}

}  // namespace
