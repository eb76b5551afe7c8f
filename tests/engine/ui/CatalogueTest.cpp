// The catalogue file format: what a translator may write, and the one clear message for each
// fault (the file's line and why), with nothing kept from a damaged text.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Catalogue.h"

namespace {

using engine::Catalogue;

TEST(Catalogue, ReadsKeysTextsNotesAndEscapes) {
  Catalogue c;
  std::string error;
  // The leading EF BB BF is a UTF-8 byte order mark; it has to be skipped, or the first line would
  // not start with # and would fail as neither comment nor entry. One line ends in \r\n and the
  // rest in \n, so both endings are covered.
  ASSERT_TRUE(c.parse("\xEF\xBB\xBF# A comment: not a note.\n"
                      "#: The heading.\n"
                      "#:   One short word.\n"
                      "title = Datenschutz  \r\n"
                      "\n"
                      "   # indented comment\n"
                      "body=Zwei Zeilen:\\nhier \\\\ dort = gleich\n"
                      "#: The French question keeps its no-break space.\n"
                      "exit.question = Quitter le jeu\xC2\xA0?\n",
                      error))
      << error;
  ASSERT_EQ(c.entries().size(), 3u);
  EXPECT_EQ(c.entries()[0].key, "title");
  EXPECT_EQ(c.entries()[0].text, "Datenschutz");
  // The two note lines are joined by a single space, and the extra indent of the second is
  // dropped.
  EXPECT_EQ(c.entries()[0].note, "The heading. One short word.");
  EXPECT_EQ(c.entries()[0].line, 4);
  // In the file this is a backslash followed by n, which becomes a real newline, and a doubled
  // backslash becomes one. Only the first = splits the line, so the later one stays in the text.
  EXPECT_EQ(c.entries()[1].text, "Zwei Zeilen:\nhier \\ dort = gleich");
  EXPECT_EQ(c.entries()[1].note, "") << "a note belongs to the key right after it only";
  EXPECT_EQ(*c.find("exit.question"), "Quitter le jeu\xC2\xA0?");
  EXPECT_EQ(c.find("missing"), nullptr);
}

TEST(Catalogue, EachFaultIsReportedWithItsLineAndNothingIsKept) {
  // The error is compared whole, so a change to the wording or the line prefix of a message must
  // be made here as well.
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"a = 1\njust words\n", "line 2: expected \"key = text\", a comment (#) or a note (#:)"},
      {"Title = x\n", "line 1: bad key 'Title' (lower-case letters, digits and . _ -, starting with a letter)"},
      {"1st = x\n", "line 1: bad key '1st' (lower-case letters, digits and . _ -, starting with a letter)"},
      {" = x\n", "line 1: bad key '' (lower-case letters, digits and . _ -, starting with a letter)"},
      {"a = x\n\nb = y\na = z\n", "line 4: key 'a' is given twice (first on line 1)"},
      {"a =   \n", "line 1: key 'a' has no text"},
      {"a = tab\\t\n", "line 1: unknown escape \\t (only \\n and \\\\)"},
      {"a = end\\\n", "line 1: a lone backslash at the end of the text"},
      {"a = ok\nb = caf\xE9\n", "line 2: the text is not UTF-8"},
      {"a = \xC0\xAF\n", "line 1: the text is not UTF-8"},  // an overlong "/"
      {"a = \xED\xA0\x80\n", "line 1: the text is not UTF-8"},  // a surrogate
      // A last line without its newline is a line all the same, and empty lines count.
      {"a = 1\njust words", "line 2: expected \"key = text\", a comment (#) or a note (#:)"},
      {"a = 1\n\n\nb = caf\xE9", "line 4: the text is not UTF-8"},
      {"\n\na = 1\na = 2", "line 4: key 'a' is given twice (first on line 3)"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    Catalogue c;
    std::string error;
    // A good read comes first so that the catalogue holds an entry when the bad text arrives.
    ASSERT_TRUE(c.parse("kept = before\n", error));
    EXPECT_FALSE(c.parse(k.text, error));
    EXPECT_EQ(error, k.error);
    EXPECT_NE(c.find("kept"), nullptr) << "a failed read keeps what was there";
  }
}

TEST(Catalogue, PlaceholdersAreFoundAndFilled) {
  // Names come back in order of appearance, without braces. An upper-case name, an empty pair and
  // an unclosed brace are passed over without an error.
  EXPECT_EQ(Catalogue::placeholders("The game stopped: {reason}. {count} {Bad} {} {open"),
            (std::vector<std::string>{"reason", "count"}));
  // The value for reason itself contains {count}, which the map could fill: a second pass would
  // give "no memory 3".
  const std::map<std::string, std::string> v{{"reason", "no memory {count}"}, {"count", "3"}};
  EXPECT_EQ(Catalogue::fill("Stopped: {reason} ({count}, {other})", v), "Stopped: no memory {count} (3, {other})")
      << "a filled value is not filled again; an unknown placeholder stays";
  EXPECT_EQ(Catalogue::fill("no braces", v), "no braces");
}

TEST(Catalogue, CodePointsOfUtf8) {
  // One character of each UTF-8 length, from one to four bytes. For example C3 A9 gives (0x03 <<
  // 6) | 0x29 = 0xE9.
  EXPECT_EQ(engine::codePoints("a\xC3\xA9\xE2\x80\xA6\xF0\x9F\x9A\x97"),
            (std::vector<char32_t>{U'a', U'\u00E9', U'\u2026', U'\U0001F697'}));
  EXPECT_TRUE(engine::isUtf8("\xD0\x9F\xD1\x80\xD0\xB8"));
  EXPECT_FALSE(engine::isUtf8("\xE2\x80"));  // cut short
}

}  // namespace
