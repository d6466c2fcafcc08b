/*
 * Checks how the text of herd table cells becomes prices, padded identifiers, plain numbers and
 * cells without units or separators. Functions get literal input and their results are compared
 * exactly; an empty optional stands for input that is refused or needs no change. The tests share
 * no state, and the longer ones walk a table of cases and print the cell that failed.
 */
#include "command/herd_values.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "command/herd_columns.h"

namespace {

TEST(HerdValues, PriceTakesWholeDecimalNumbersOnly) {
  struct Case {
    std::string text;
    bool decimalComma;
    std::optional<float> price;
  };
  // The text must be a number up to its last character, so 3.85kg is refused instead of read as
  // 3.85. 3,85 is a price only with the decimal comma flag. 1e39 is refused because it lies beyond
  // the largest float, about 3.4e38.
  const std::vector<Case> cases = {
      {"3.85", false, 3.85F},
      {"-2", false, -2.0F},
      {".5", false, 0.5F},
      {"5.", false, 5.0F},
      {"1e+06", false, 1e6F},
      {"1.00E+06", false, 1e6F},
      {"1e-05", false, 1e-5F},
      {"3,85", true, 3.85F},
      {"3,85", false, std::nullopt},
      {"1.234,5", true, std::nullopt},
      {"", false, std::nullopt},
      {"-", false, std::nullopt},
      {".", false, std::nullopt},
      {"e5", false, std::nullopt},
      {"1e", false, std::nullopt},
      {"+1", false, std::nullopt},
      {"--1", false, std::nullopt},
      {"1 000", false, std::nullopt},
      {"inf", false, std::nullopt},
      {"nan", false, std::nullopt},
      {"1e39", false, std::nullopt},
      {"0x10", false, std::nullopt},
      {"3.85kg", false, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParsePrice(c.text, c.decimalComma), c.price) << '"' << c.text << '"';
  }
}

// A float goes through its six-digit text and back unchanged, which the round trip needs.
TEST(HerdValues, PriceTextIsStable) {
  for (const float value : {3.1234567F, 1990.4567F, 1e-5F, 123456789.0F, -0.1F, 85477.19F}) {
    const std::string text = FormatPrice(value);
    const std::optional<float> parsed = ParsePrice(text, false);
    ASSERT_TRUE(parsed) << text;
    // The texts are compared, not the floats: 3.1234567F is written as 3.12346, which parses to a
    // slightly different float that is written as 3.12346 again.
    EXPECT_EQ(FormatPrice(*parsed), text);
  }
}

// Digits are padded on the left to twelve, so eleven digits gain one zero. Twelve digits have
// nothing to restore and give an empty result.
TEST(HerdValues, DroppedZerosRestored) {
  EXPECT_EQ(RestoreDroppedZeros("1"), "000000000001");
  EXPECT_EQ(RestoreDroppedZeros("12345678901"), "012345678901");
  EXPECT_EQ(RestoreDroppedZeros("123456789012"), std::nullopt);
  EXPECT_EQ(RestoreDroppedZeros(""), std::nullopt);
  EXPECT_EQ(RestoreDroppedZeros("1.2E+11"), std::nullopt);
}

// Numbers in messages: never an exponent, never fewer digits than the whole part has.
TEST(HerdValues, PlainDecimals) {
  EXPECT_EQ(PlainDecimal(2065415.0), "2065415");
  EXPECT_EQ(PlainDecimal(2.38901e+06), "2389010");
  EXPECT_EQ(PlainDecimal(1990.4501), "1990.45");
  EXPECT_EQ(PlainDecimal(3.995), "3.995");
  EXPECT_EQ(PlainDecimal(0.00001), "0.00001");
  EXPECT_EQ(PlainDecimal(-2.5), "-2.5");
  EXPECT_EQ(PlainDecimal(0.0), "0");
  EXPECT_EQ(PlainDecimal(1e30).find('e'), std::string::npos);
}

TEST(HerdValues, UnitsDroppedWhereTheyFitTheColumn) {
  struct Case {
    std::string cell;
    Quantity quantity;
    std::string number;
    std::string unit;
    UnitCell::Problem problem;
  };
  using enum UnitCell::Problem;
  // The number keeps its own spelling, such as the comma in 4,10, and a sign before the currency
  // stays with it. A wrong unit is still split off: 100 kg in a money column gives 100 and kg,
  // with the problem set.
  const std::vector<Case> cases = {
      {"420 kg", Quantity::kWeight, "420", "kg", kNone},
      {"395kg", Quantity::kWeight, "395", "kg", kNone},
      {"395 KGS", Quantity::kWeight, "395", "KGS", kNone},
      {"\u20ac1050", Quantity::kMoney, "1050", "\u20ac", kNone},
      {"1200 \u20ac", Quantity::kMoney, "1200", "\u20ac", kNone},
      {"-\u20ac5", Quantity::kMoney, "-5", "\u20ac", kNone},
      {"1200\u00a0EUR", Quantity::kMoney, "1200", "EUR", kNone},
      {"\u20ac3.85", Quantity::kPricePerKg, "3.85", "\u20ac", kNone},
      {"4,10 \u20ac/kg", Quantity::kPricePerKg, "4,10", "\u20ac/kg", kNone},
      {"3.85/kg", Quantity::kPricePerKg, "3.85", "/kg", kNone},
      {"420", Quantity::kWeight, "420", "", kNone},
      {"kg", Quantity::kWeight, "kg", "", kNone},
      {"\u00a31050", Quantity::kMoney, "\u00a31050", "", kNotEuros},
      {"$3.85", Quantity::kPricePerKg, "$3.85", "", kNotEuros},
      {"100 kg", Quantity::kMoney, "100", "kg", kWrongUnit},
      {"100 \u20ac", Quantity::kWeight, "100", "\u20ac", kWrongUnit},
  };
  for (const Case& c : cases) {
    const UnitCell cell = DropUnit(c.cell, c.quantity);
    EXPECT_EQ(cell.problem, c.problem) << c.cell;
    if (c.problem != kNotEuros) {
      EXPECT_EQ(cell.number, c.number) << c.cell;
      EXPECT_EQ(cell.unit, c.unit) << c.cell;
    }
  }
}

TEST(HerdValues, ThousandsSeparatorsShownWithout) {
  struct Case {
    std::string number;
    bool decimalComma;
    bool whole;
    std::optional<std::string> without;
  };
  // Separators must stand between groups of three digits, so 1,05 and 1234,567 give nothing. In a
  // whole-number column 1.050 can only mean 1050, but where decimals are allowed 3.995 is left
  // alone. The decimal mark survives: 1.234,5 becomes 1234,5, which ParsePrice can read with its
  // decimal comma flag.
  const std::vector<Case> cases = {
      {"1,050", false, true, "1050"},
      {"1.050", false, true, "1050"},
      {"-1 234 567", false, true, "-1234567"},
      {"12\u202f345", false, true, "12345"},
      {"1'050", false, true, "1050"},
      {"1,234.5", false, false, "1234.5"},
      {"1.234,5", true, false, "1234,5"},
      {"1.234.567", true, false, "1234567"},
      {"1,050", false, false, "1050"},
      {"3.995", false, false, std::nullopt},  // a decimal point
      {"3,995", true, false, std::nullopt},   // a decimal comma
      {"1,050.00", false, true, std::nullopt},
      {"1,05", false, true, std::nullopt},
      {"1234,567", false, true, std::nullopt},
      {"1,0500", false, true, std::nullopt},
      {"1,050.", false, false, std::nullopt},
      {"heavy", false, true, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithoutThousandsSeparators(c.number, c.decimalComma, c.whole), c.without) << c.number;
  }
}

}  // namespace
