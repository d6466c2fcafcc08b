/*
 * Checks that lower-casing touches A to Z alone, at run time and in constant expressions.
 */
#include "text/characters.h"

#include <gtest/gtest.h>

namespace {

TEST(Characters, LowerCaseChangesAsciiLettersOnly) {
  EXPECT_EQ(LowerAscii("Bought DATE, \xC3\x84 Z@[`"), "bought date, \xC3\x84 z@[`");
  static_assert(LowerAscii('Q') == 'q' && LowerAscii('q') == 'q' && LowerAscii('\xC9') == '\xC9');
}

}  // namespace
