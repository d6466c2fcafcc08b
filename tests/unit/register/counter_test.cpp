/*
 * Checks that Counter starts at zero, steps both ways, accepts negative values and copies
 * independently.
 */
#include "register/counter.h"

#include <gtest/gtest.h>

namespace {

TEST(Counter, StartsAtZeroAndCountsBothWays) {
  Counter count;
  EXPECT_EQ(count.GetCounter(), 0);
  EXPECT_EQ((++count).GetCounter(), 1);
  // Prefix increment must return the counter itself, not a copy; it also brings the value to 2 for
  // the decrement.
  EXPECT_EQ(&++count, &count);
  EXPECT_EQ((--count).GetCounter(), 1);
  count.SetCounter(-5);
  EXPECT_EQ(count.GetCounter(), -5);
}

TEST(Counter, PostfixIncrementReturnsOldValueInACopy) {
  Counter count;
  count.SetCounter(4);
  const Counter old = count++;
  EXPECT_EQ(old.GetCounter(), 4);
  EXPECT_EQ(count.GetCounter(), 5);
}

TEST(Counter, CopyHasItsOwnValue) {
  Counter original;
  original.SetCounter(3);
  Counter copy(original);
  ++copy;
  EXPECT_EQ(original.GetCounter(), 3);
  EXPECT_EQ(copy.GetCounter(), 4);
}

}  // namespace
