/*
 * Draws 30000 numbers in step from two equally seeded generators and checks that they agree,
 * spread evenly and respect an exclusive upper bound.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Random.h"

TEST(RandomTest, RangeIsUniformWithinBoundsAndReplaysFromASeed) {
  engine::Random a(7), b(7);
  std::map<int, int> counts;
  for (int i = 0; i < 30000; ++i) {
    int v = a.range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    ++counts[v];
    ASSERT_EQ(v, b.range(0, 3));
  }
  for (auto& [v, n] : counts) EXPECT_NEAR(n, 10000, 500) << v;
  EXPECT_EQ(a.range(5, 5), 5);
  EXPECT_EQ(a.range(-3, -2), -3);
}
