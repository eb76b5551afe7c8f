// Lines and words taken apart as the C++ streams take them: the same pieces as std::getline and
// `>>` for texts with and without a last newline, empty lines, every kind of white space and
// NUL bytes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/TextSplit.h"

namespace {

using namespace std::string_literals;

const std::vector<std::string> kTexts = {
    "",
    "\n",
    "\n\n",
    "one",
    "one\n",
    "one\ntwo",
    "one\n\ntwo\n\n",
    " a  b\t\tc \r\n\v d\fe\r",
    "  \t ",
    "x\0y z\0\n\0"s,
    "prefs 1\nSound=1\r\nMusic=0",
};

TEST(TextSplit, LinesAreStdGetlinesAndWordsAreStreamWords) {
  for (const std::string& text : kTexts) {
    SCOPED_TRACE(testing::PrintToString(text));
    std::vector<std::string> want, got;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) want.push_back(line);
    engine::TextLines lines(text);
    for (std::string line; lines.next(line);) got.push_back(line);
    EXPECT_EQ(got, want);

    want.clear();
    got.clear();
    std::istringstream words(text);
    for (std::string word; words >> word;) want.push_back(word);
    std::size_t at = 0;
    for (std::string word; engine::nextWord(text, at, word);) got.push_back(word);
    EXPECT_EQ(got, want);
    EXPECT_EQ(at, text.size());
  }
}

}  // namespace
