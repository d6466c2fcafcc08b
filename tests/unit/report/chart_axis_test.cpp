/*
 * Checks the tick labels and the ends of a chart axis built from a lowest and a highest value. The
 * expected labels are typed in a plain shorthand, which Shown turns into the real typographic
 * characters before they are compared with the axis's own.
 */
#include "report/chart_axis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/page_text.h"

namespace {

std::vector<std::string> Labels(const Axis& axis) {
  std::vector<std::string> labels;
  for (const Tick& tick : axis.ticks) {
    labels.push_back(tick.label);
  }
  return labels;
}

// "_" stands for U+202F, "-" for U+2212, "x" for " × " with narrow spaces.
std::string Shown(const std::string& text) {
  std::string shown;
  // Goes byte by byte, which is sound because the bytes of a multi-byte UTF-8 character such as ⁸
  // can't equal an ASCII one, so superscripts pass through unchanged.
  for (const char c : text) {
    shown += c == '_'   ? std::string("\u202F")
             : c == '-' ? std::string("\u2212")
             : c == 'x' ? std::string("\u202F×\u202F")
                        : std::string(1, c);
  }
  return shown;
}

TEST(ChartAxis, TicksAreRoundAndTakeDecimalsOnlyForASmallRange) {
  struct Case {
    double lowest;
    double highest;
    std::vector<std::string> labels;
  };
  const std::vector<Case> cases = {
      {-630.90, 2254.25, {"-1_000", "0", "1_000", "2_000", "3_000"}},
      {0, 0.40, {"0.0", "0.1", "0.2", "0.3", "0.4"}},
      {0, 0.01, {"0.00", "0.01"}},
      {0, 0, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},  // nothing to show: 0 to 1 euro
      {-30, 4960, {"-2_000", "0", "2_000", "4_000", "6_000"}},
      {-8624, 10437, {"-10_000", "-5_000", "0", "5_000", "10_000", "15_000"}},
      {7, 12, {"0", "5", "10", "15"}},  // zero is always on the axis
      {-3.4e38, 3.4e38, {"-4 10³⁸", "-2 10³⁸", "0", "2 10³⁸", "4 10³⁸"}},
      {0, 1.5e9, {"0", "5 10⁸", "1 10⁹", "1.5 10⁹"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> expected;
    for (std::string label : c.labels) {
      // A power of ten is typed in the table with a space: "-4 10³⁸" becomes "-4x10³⁸" here, and
      // Shown then gives the real minus and multiplication signs.
      const auto space = label.find(' ');
      if (space != std::string::npos) {
        label.replace(space, 1, "x");
      }
      expected.push_back(Shown(label));
    }
    const Axis axis = AxisFor(c.lowest, c.highest, 5, 12, DecimalSign::kPoint);
    EXPECT_EQ(Labels(axis), expected) << c.lowest << " to " << c.highest;
    // The ticks must enclose the data, even at the price of a nearly empty step: a lowest value of
    // -30 puts the low end at -2,000.
    EXPECT_LE(axis.Low(), c.lowest);
    EXPECT_GE(axis.High(), c.highest);
  }
  EXPECT_EQ(Labels(AxisFor(0, 1.5e9, 3, 12, DecimalSign::kComma)).back(), Shown("1,5x10⁹"));
  EXPECT_EQ(Labels(AxisFor(-0.2, 0, 2, 12, DecimalSign::kComma)).front(), Shown("-0,2"));
}

}  // namespace
