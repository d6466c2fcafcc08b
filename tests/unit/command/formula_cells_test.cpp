#include "command/formula_cells.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A cell a spreadsheet could run as a formula is one that starts so and is no plain number; the
// mark export puts before it comes off again on import, and only that mark.
TEST(FormulaCells, AreMarkedUnlessAPlainNumberAndTheMarkComesOffAgain) {
  for (const char* formula : {"=HYPERLINK(\"x\")", "+Angus", "-", "-cmd|' /C calc'!A0", "@SUM(A1)",
                              "\tAngus", "\r", "-5-5", "-1e", "--5", "-.", "+e5"}) {
    EXPECT_TRUE(MayBeTakenForFormula(formula)) << formula;
    EXPECT_EQ(WithoutTextMark(std::string("'") + formula), formula) << formula;
  }
  for (const char* plain : {"-5", "-0", "+5", "-2147483648", "-2.5", "-2,5", "-.5", "-5.", "-1e+06",
                            "-3.4E38", "", "Angus", "1+1", "'=x"}) {
    EXPECT_FALSE(MayBeTakenForFormula(plain)) << plain;
  }
  for (const char* kept : {"'Brien", "'", "''=x", "=x", "x'=y"}) {
    EXPECT_EQ(WithoutTextMark(kept), kept) << kept;
  }
}

}  // namespace
