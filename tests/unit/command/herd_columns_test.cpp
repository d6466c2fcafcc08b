/*
 * Checks how a header cell is matched to a herd column despite differences in case, blanks,
 * underscores and line breaks, with a unit at its end split off and returned beside the column.
 */
#include "command/herd_columns.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

TEST(HeaderNames, WrittenALittleDifferently) {
  struct Case {
    std::string cell;
    std::optional<HerdColumn> column;
    // Kept as written, with its brackets or comma, and empty when no column matches. "Price (per
    // kg)" loses its bracketed part and leaves "Price", which is no column, whereas in "Price per
    // kg" the words belong to the name.
    std::string unit;
  };
  const std::vector<Case> cases = {
      {"Animal  ID", HerdColumn::kAnimalId, ""},
      {" bought_date ", HerdColumn::kBoughtDate, ""},
      {"WeightIn", HerdColumn::kWeightIn, ""},
      {"Cost (\xE2\x82\xAC)", HerdColumn::kCost, "(\xE2\x82\xAC)"},
      {"Weight in (kg)", HerdColumn::kWeightIn, "(kg)"},
      {"Weight out, kg", HerdColumn::kWeightOut, ", kg"},
      {"Weight out\n(kg)", HerdColumn::kWeightOut, "(kg)"},  // a header cell wrapped
      {"Animal\r\nID", HerdColumn::kAnimalId, ""},
      {"Price per kg", HerdColumn::kPricePerKg, ""},
      {"Price per kg (\xE2\x82\xAC)", HerdColumn::kPricePerKg, "(\xE2\x82\xAC)"},
      {"Price", std::nullopt, ""},
      {"Price (per kg)", std::nullopt, ""},
      {"Notes", std::nullopt, ""},
      {"(kg)", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    const HeaderName name = ReadHeaderName(c.cell);
    EXPECT_EQ(name.column, c.column) << c.cell;
    EXPECT_EQ(name.unit, c.unit) << c.cell;
  }
}

}  // namespace
