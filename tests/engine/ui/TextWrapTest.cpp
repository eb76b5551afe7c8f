// Breaking text into lines, measured here by a fixed width per byte so the cases read plainly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/TextWrap.h"

namespace {

using Lines = std::vector<std::string>;

int bytes(const std::string& s) { return static_cast<int>(s.size()); }

TEST(TextWrap, BreaksAtSpacesWithinTheWidth) {
  struct Case {
    const char* text;
    int width;
    Lines lines;
  } cases[] = {
      {"short", 20, {"short"}},
      {"one two three four", 9, {"one two", "three", "four"}},
      {"one two three four", 7, {"one two", "three", "four"}},
      {"exactly ten", 11, {"exactly ten"}},
      {"a  b   c", 3, {"a b", "c"}},                         // runs of spaces count as one
      {"lines\nbreak here", 40, {"lines", "break here"}},  // "\n" always breaks
      {"blank\n\nline", 40, {"blank", "", "line"}},
      {"a longerthanthebox word", 6, {"a", "longerthanthebox", "word"}},  // stands alone, wider
      {"non\xC2\xA0" "breaking space", 9, {"non\xC2\xA0" "breaking", "space"}},
      {"", 10, {""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(engine::wrapText(c.text, c.width, bytes), c.lines);
  }
}

}  // namespace
