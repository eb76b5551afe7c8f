// The one encoder of values inside links (the store app's link, the store's web page).
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/PercentEncode.h"

namespace {

TEST(PercentEncode, KeepsOnlyTheUnreservedCharactersAndEncodesEveryOtherByte) {
  struct Case {
    std::string raw, encoded;
  } cases[] = {
      {"com.example.car_wash-2~x", "com.example.car_wash-2~x"},
      {"", ""},
      {"a b&c=d#e?f/g", "a%20b%26c%3Dd%23e%3Ff%2Fg"},
      {"100%", "100%25"},
      {"caf\xC3\xA9", "caf%C3%A9"},               // each UTF-8 byte on its own
      {std::string("a\0b", 3), "a%00b"},           // a NUL inside the value is kept, encoded
      {"\x7F\xFF", "%7F%FF"},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::percentEncode(c.raw), c.encoded) << c.raw;
}

}  // namespace
