// An enum's scene names are checked against the compiler's own names of its values: every way a
// name list can fall out of step with its enum is found, and named by value.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/EnumSpelling.h"

namespace {

enum class Colour : unsigned { Red, Green, Blue };
struct Holder {
  enum Mode : std::int32_t { Loading, GoTo, Direct };  // unscoped, inside a class, like the game's
};
enum class Gapped : unsigned { First = 0, Third = 2 };

using engine::detail::enumNameMismatches;
using Names = std::vector<std::string>;

TEST(EnumSpelling, TheCompilerNamesEachValueAndNoneForAValueWithoutEnumerator) {
  EXPECT_EQ(engine::detail::enumeratorName<Colour::Blue>(), "Blue");
  EXPECT_EQ(engine::detail::enumeratorName<Holder::GoTo>(), "GoTo");
  EXPECT_EQ(engine::detail::enumeratorName<static_cast<Colour>(7)>(), "");
  EXPECT_NE(engine::detail::typeSpelling<Holder::Mode>().find("Holder::Mode"), std::string_view::npos);
}

TEST(EnumSpelling, EveryWayANameListDisagreesWithItsEnumIsNamed) {
  struct Case {
    const char* what;
    Names names;
    Names expected;
  } cases[] = {
      {"in step", {"Red", "Green", "Blue"}, {}},
      {"two swapped", {"Red", "Blue", "Green"},
       {"value 1 is Green but is named \"Blue\"", "value 2 is Blue but is named \"Green\""}},
      {"a value added to the enum only", {"Red", "Green"}, {"value 2 (Blue) has no name"}},
      {"a name too many", {"Red", "Green", "Blue", "Pink"},
       {"the name \"Pink\" is given to value 3, which it does not have"}},
      {"misspelt (scene names are letter for letter)", {"Red", "green", "Blue"},
       {"value 1 is Green but is named \"green\""}},
  };
  for (const auto& c : cases) EXPECT_EQ(enumNameMismatches<Colour>(c.names), c.expected) << c.what;
  EXPECT_EQ(enumNameMismatches<Holder::Mode>({"Loading", "GoTo", "Direct"}), Names{});
  EXPECT_EQ(enumNameMismatches<Gapped>({"First", "Second", "Third"}),
            Names{"the name \"Second\" is given to value 1, which it does not have"});
}

}  // namespace
