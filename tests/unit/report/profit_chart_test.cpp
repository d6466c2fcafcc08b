/*
 * Reads the SVG text that ProfitChart returns and checks its bars against the amounts they stand
 * for. Bars picks the rectangles out in document order, so a test can match a bar to its entry by
 * position; titles, tick labels and ids are searched for as plain text. With few entries the
 * height carries the amount, with many the width does, and the tests look at one or the other
 * accordingly.
 */
#include "report/profit_chart.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "report/page_text.h"

namespace {

// The bars of an SVG chart: their class and height (or width, for bars lying down).
struct DrawnRect {
  std::string kind;
  double height;
  double width;
};

std::vector<DrawnRect> Bars(const std::string& svg) {
  // Width and height must be the last attributes, in that order, with digits and points only. A
  // bar with a minus or "inf" in either does not match and shows up as a wrong count.
  static const std::regex kBar(
      R"re(<rect class="(bar [a-z]+)"[^>]* width="([0-9.]+)" height="([0-9.]+)">)re");
  std::vector<DrawnRect> bars;
  for (std::sregex_iterator at(svg.begin(), svg.end(), kBar), end; at != end; ++at) {
    // Group 3 comes first because DrawnRect holds the height before the width.
    bars.push_back({(*at)[1], std::stod((*at)[3]), std::stod((*at)[2])});
  }
  return bars;
}

TEST(ProfitChart, EveryBarIsDrawnAsItsAmountIsShown) {
  // A loss of 30 beside a profit of 4960; 0.40 alone; a loss of 0.004, which shows as 0.00.
  std::vector<DrawnRect> bars =
      Bars(ProfitChart("c", "chart", {{{"a", 4960.0}, {"b", -30.0}}}, DecimalSign::kPoint));
  ASSERT_EQ(bars.size(), 2U);
  EXPECT_EQ(bars[1].kind, "bar loss");
  // To scale, 30 beside 4960 is 0.6% of the profit's height, so a least height keeps the loss
  // visible.
  EXPECT_GE(bars[1].height, 2.0);
  bars = Bars(ProfitChart("c", "chart", {{{"a", 0.4}}}, DecimalSign::kPoint));
  ASSERT_EQ(bars.size(), 1U);
  EXPECT_EQ(bars[0].kind, "bar profit");
  EXPECT_GT(bars[0].height, 100.0);  // 0.4 of an axis running to 0.5
  const std::string tiny = ProfitChart("c", "chart", {{{"a", -0.004}}}, DecimalSign::kPoint);
  bars = Bars(tiny);
  ASSERT_EQ(bars.size(), 1U);
  EXPECT_EQ(bars[0].kind, "bar even");
  // No least height applies here: an amount shown as zero has nothing to draw.
  EXPECT_EQ(bars[0].height, 0.0);
  EXPECT_NE(tiny.find("<title>a: 0.00 €</title>"), std::string::npos) << tiny;
  // Many bars lie down: the loss of 30 is at least 2 px long there too.
  std::vector<ChartBar> many(12, ChartBar{"x", 4960.0});
  many.push_back({"y", -30.0});
  bars = Bars(ProfitChart("c", "chart", many, DecimalSign::kPoint));
  ASSERT_EQ(bars.size(), 13U);
  EXPECT_GE(bars.back().width, 2.0);
}

TEST(ProfitChart, ABarForEveryEntryAndNoNumberThatIsNot) {
  const double infinity = std::numeric_limits<double>::infinity();
  for (const std::vector<ChartBar>& bars :
       {std::vector<ChartBar>{{"a", 0.0}, {"b", 0.0}},
        std::vector<ChartBar>{{"a", infinity}, {"b", std::nullopt}, {"c", -3.0}},
        std::vector<ChartBar>{{"a", 3.4e38}, {"b", -3.4e38}},
        std::vector<ChartBar>(1000, ChartBar{"Mary Byrne", 12.5})}) {
    const std::string svg = ProfitChart("c", "chart", bars, DecimalSign::kPoint);
    EXPECT_EQ(Bars(svg).size(), bars.size());
    EXPECT_EQ(svg.find("inf"), std::string::npos) << svg;
    EXPECT_EQ(svg.find("nan"), std::string::npos) << svg;
    EXPECT_EQ(svg.find("=\"-"), std::string::npos) << "a coordinate below zero";
  }
}

TEST(ProfitChart, ALongChartComesInPiecesOfOneScale) {
  std::vector<ChartBar> bars;
  for (int bar = 0; bar < 60; ++bar) {
    bars.push_back({"Mary Byrne", bar % 2 == 0 ? 12.5 : -7.0});
  }
  const std::string svg = ProfitChart("c", "chart", bars, DecimalSign::kPoint);
  // The tick labels of each piece, which must be the same.
  static const std::regex kTick(R"re(<text class="tick"[^>]*>([^<]*)</text>)re");
  std::vector<std::string> ticks;
  for (std::size_t at = svg.find("<svg "); at != std::string::npos;) {
    const std::size_t next = svg.find("<svg ", at + 1);
    // For the last piece next is npos, and the huge count makes substr run to the end of the text.
    const std::string piece = svg.substr(at, next - at);
    std::string labels;
    for (std::sregex_iterator tick(piece.begin(), piece.end(), kTick), end; tick != end; ++tick) {
      labels += (*tick)[1].str() + " ";
    }
    ticks.push_back(labels);
    at = next;
  }
  ASSERT_EQ(ticks.size(), 3U);
  EXPECT_EQ(ticks[0], ticks[1]);
  EXPECT_EQ(ticks[0], ticks[2]);
  // Three empty strings would be equal too; this shows that tick labels were found.
  EXPECT_NE(ticks[0].find("10"), std::string::npos);
  EXPECT_NE(svg.find("id=\"c-3\""), std::string::npos);
  EXPECT_EQ(Bars(svg).size(), 60U);
}

}  // namespace
