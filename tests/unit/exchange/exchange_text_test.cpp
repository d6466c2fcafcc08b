/*
 * Checks the exchange side's FindingList, which keeps the earliest findings by row and column and
 * counts the others, and its ShownValue, which replaces control characters and shortens long text.
 */
#include <gtest/gtest.h>

#include <string>

#include "exchange/import_findings.h"

namespace {

TEST(ImportFindings, TheFirstInRowAndColumnOrderAreKeptTheRestCounted) {
  FindingList list;
  // Adding from row 40 down to row 2 makes the list reorder and discard; additions in rising order
  // would pass even if it simply kept the first to arrive.
  for (int row = 40; row >= 2; --row) {
    list.Add({row, 3, "Cost", "x", "late"});
    list.Add({row, -1, "", "", "row"});
  }
  list.Add({0, -1, "", "", "file"});
  EXPECT_EQ(list.size(), 79U);
  ASSERT_EQ(list.Kept().size(), FindingList::kShownFindings);
  EXPECT_EQ(list.Kept()[0].text, "file");
  EXPECT_EQ(list.Kept()[1].text, "row");
  EXPECT_EQ(list.Kept()[2].text, "late");
  EXPECT_EQ(list.Kept().back().row, 11);
  EXPECT_TRUE(list.CountIfNotKept(11, 3));   // after the last kept one: only counted
  EXPECT_FALSE(list.CountIfNotKept(10, 3));  // before it: to be added
  EXPECT_EQ(list.size(), 80U);
}

TEST(ImportFindings, ValuesShownSafelyAndCut) {
  EXPECT_EQ(ShownValue("Se\xC3\xA1n"), "Se\xC3\xA1n");
  EXPECT_EQ(ShownValue("a\x1b[2Jb"), "a\xEF\xBF\xBD[2Jb");
  EXPECT_EQ(ShownValue("\xC2\x9B"), "\xEF\xBF\xBD");
  const std::string longName = std::string(39, 'a') + "\xC3\xA1" + "bcd";
  EXPECT_EQ(ShownValue(longName), std::string(39, 'a') + "...");
}

}  // namespace
