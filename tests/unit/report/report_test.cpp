/*
 * Follows herd records on their way to a report: numbers and names become page text, records
 * become figures for one animal, a sale year or the whole herd, and amounts become a chart. A
 * figure that can't be worked out is checked by the Gap it carries, not by a value. Each test
 * builds its own data, so none depends on another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "record_builder.h"
#include "records/farm_animal.h"
#include "records/herd_rules.h"
#include "report/herd_figures.h"
#include "report/page_text.h"
#include "report/profit_chart.h"

namespace {

TEST(ReportText, NumbersHaveFixedDecimalsAndNoSignOnZero) {
  const std::vector<std::pair<double, std::string>> money = {
      {0.0, "0.00"},
      {-0.0, "0.00"},
      {-0.004, "0.00"},
      {1359.0999755859375, "1359.10"},  // a single-precision sum, to the cent
      {-630.9000244140625, "-630.90"},
      {1.005, "1.00"},  // 1.005 is a little less in binary
      {1e20, "100000000000000000000.00"},
      {1234567.891, "1234567.89"},
  };
  for (const auto& [value, text] : money) {
    EXPECT_EQ(FixedText(value, 2), text) << value;
  }
  EXPECT_EQ(FixedText(157.0, 0), "157");
  EXPECT_EQ(FixedText(std::numeric_limits<double>::infinity(), 2), std::nullopt);
  EXPECT_EQ(FixedText(-std::numeric_limits<double>::infinity(), 2), std::nullopt);
  EXPECT_EQ(FixedText(std::nan(""), 2), std::nullopt);
  // 309 digits, the point and two decimals.
  EXPECT_EQ(FixedText(std::numeric_limits<double>::max(), 2)->size(), 312U);
  EXPECT_EQ(WholeText(-9223372036854775807 - 1), "-9223372036854775808");
}

TEST(ReportText, OutsideTextIsEscapedAndMadeSafe) {
  EXPECT_EQ(HtmlText("<b>Tom & 'Ann' \"Byrne\"</b>"),
            "&lt;b&gt;Tom &amp; &#39;Ann&#39; &quot;Byrne&quot;&lt;/b&gt;");
  EXPECT_EQ(HtmlText("Se\xC3\xA1n \x1B[2J\xFF"), "Se\xC3\xA1n \xEF\xBF\xBD[2J\xEF\xBF\xBD");
  // Shortened by characters, not bytes, and escaped after shortening.
  EXPECT_EQ(ShortHtmlText("Se\xC3\xA1n \xC3\x93 Briain", 6), "Se\xC3\xA1n \xC3\x93…");
  // Cut after escaping, this would be "&l", a broken reference.
  EXPECT_EQ(ShortHtmlText("<<<<", 2), "&lt;&lt;…");
  EXPECT_EQ(ShortHtmlText("Mary Byrne", 16), "Mary Byrne");
}

// Costs are fixed at 500 + 20 = 520 and the weight in at 300, so the margins and gains below can
// be worked out by hand.
FarmAnimal Animal(const std::string& bought, const std::string& sold, int soldFlag, int outWeight,
                  float gross) {
  return RecordBuilder()
      .Supplier("Ann")
      .Bought(bought)
      .Cost(500)
      .WeightIn(300)
      .ProcessingCost(20)
      .Sold(sold)
      .SoldFlag(soldFlag)
      .WeightOut(outWeight)
      .GrossPrice(gross)
      .Build();
}

TEST(ReportFigures, SaleYearsHoldEveryAnimalWithSaleDetails) {
  FarmAnimal onFarm = Animal("01/01/24", "unfilled", 0, 0, 0.0F);
  MakeUnsold(onFarm);
  const std::vector<FarmAnimal> herd = {
      Animal("01/01/24", "01/06/99", 1, 500, 1000.0F),
      Animal("01/01/24", "01/06/05", 1, 500, 900.0F),
      onFarm,
      Animal("01/01/24", "unfilled", 1, 500, 800.0F),  // sold, its date never entered
      Animal("01/01/24", "##/##/##", 0, 500, 6.1F),    // a sample record
  };
  // The years come out ascending although the herd lists 99 before 05, with 99 read as 2099 and
  // "unknown" last. The unsold animal is in none of them.
  const std::vector<GroupFigures> years = BySaleYear(herd);
  ASSERT_EQ(years.size(), 3U);
  EXPECT_EQ(years[0].label, "2005");
  EXPECT_EQ(years[1].label, "2099");
  EXPECT_EQ(years[2].label, "unknown");
  EXPECT_EQ(years[2].sums.members, 2);
  EXPECT_EQ(years[2].sums.costs, 1040);
  EXPECT_FLOAT_EQ(years[2].sums.revenues, 806.1F);
  const HerdSummary summary = SummarizeHerd(herd);
  // The sample record has flag 0 and so counts as on the farm, but its sale details keep it out of
  // withoutSale.
  EXPECT_EQ(summary.sold, 3);
  EXPECT_EQ(summary.onFarm, 2);
  EXPECT_EQ(summary.withoutSale, 1);
}

TEST(ReportFigures, AFigureThatCannotBeWorkedOutSaysWhy) {
  // 29 February lies between the dates, so the stay is 2 days; 302 - 300 = 2 kg over them gives 1
  // kg a day.
  const AnimalFigures leap = FiguresOf(Animal("28/02/24", "01/03/24", 1, 302, 700.0F));
  EXPECT_EQ(leap.daysOnFarm.value, 2);
  EXPECT_EQ(leap.dailyGain.value, 1);
  EXPECT_EQ(leap.breakeven.value, 520.0 / 302);
  EXPECT_EQ(FiguresOf(Animal("29/02/23", "01/03/23", 1, 400, 1.0F)).daysOnFarm.gap,
            Gap::kNotInCalendar);
  EXPECT_EQ(FiguresOf(Animal("02/01/24", "01/01/24", 1, 400, 1.0F)).daysOnFarm.gap,
            Gap::kNoDaysOnFarm);
  // A stay of 0 days is a valid figure, yet no gain can be divided by it.
  const AnimalFigures sameDay = FiguresOf(Animal("01/01/24", "01/01/24", 1, 400, 1.0F));
  EXPECT_EQ(sameDay.daysOnFarm.gap, Gap::kNone);
  EXPECT_EQ(sameDay.dailyGain.gap, Gap::kNoDaysOnFarm);
  // A weight of -5 counts as none, and the three figures that need it carry that gap. The margin
  // needs no weight: 1 - 520 = -519.
  const AnimalFigures noWeight = FiguresOf(Animal("01/01/24", "01/02/24", 1, -5, 1.0F));
  EXPECT_EQ(noWeight.kgGained.gap, Gap::kNoWeightOut);
  EXPECT_EQ(noWeight.dailyGain.gap, Gap::kNoWeightOut);
  EXPECT_EQ(noWeight.breakeven.gap, Gap::kNoWeightOut);
  EXPECT_EQ(noWeight.margin.value, 1.0 - 520);
}

TEST(ReportChart, ABarForEveryEntryAndNoNumberThatIsNot) {
  const double infinity = std::numeric_limits<double>::infinity();
  for (const std::vector<ChartBar>& bars :
       {std::vector<ChartBar>{{"a", 0.0}, {"b", 0.0}},
        std::vector<ChartBar>{{"a", infinity}, {"b", std::nullopt}, {"c", -3.0}},
        std::vector<ChartBar>(40, ChartBar{"Mary Byrne", 12.5})}) {
    const std::string svg = ProfitChart("c", "chart", bars);
    std::size_t count = 0;
    // The class name is left open, so bars of every kind are counted.
    for (auto at = svg.find("<rect class=\"bar"); at != std::string::npos;
         at = svg.find("<rect class=\"bar", at + 1)) {
      ++count;
    }
    EXPECT_EQ(count, bars.size());
    // A label with "inf" or "nan" in it would fail these searches on a correct chart.
    EXPECT_EQ(svg.find("inf"), std::string::npos) << svg;
    EXPECT_EQ(svg.find("nan"), std::string::npos) << svg;
  }
}

}  // namespace
