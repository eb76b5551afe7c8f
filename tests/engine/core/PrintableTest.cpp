// Outside text on a terminal: control bytes and broken UTF-8 are escaped, well-formed text kept.
#include <gtest/gtest.h>

#include "engine/core/Printable.h"

TEST(Printable, EscapesControlAndBrokenBytesAndKeepsWellFormedText) {
  struct Case {
    std::string in, out;
  };
  const std::vector<Case> cases = {
      {"plain words, 42 % !", "plain words, 42 % !"},
      {"\x1b[2J\x07", "\\x1B[2J\\x07"},
      {"line\nbreak\ttab\r", "line\\x0Abreak\\x09tab\\x0D"},
      {std::string("nul\0in", 6), "nul\\x00in"},
      {"del\x7f", "del\\x7F"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x97", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x97"},  // é € a car
      {"\xff\xfe", "\\xFF\\xFE"},
      {"cut \xc3", "cut \\xC3"},                        // a sequence cut short
      {"\xc0\xaf", "\\xC0\\xAF"},                        // an overlong '/'
      {"\xed\xa0\x80", "\\xED\\xA0\\x80"},               // a surrogate
      {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},      // above U+10FFFF
      {"\x80 lone", "\\x80 lone"},                      // a continuation byte alone
      {"\xe2\x82", "\\xE2\\x82"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::printable(c.in), c.out) << c.out;
}
