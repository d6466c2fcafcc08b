/*
 * Checks the report's figures for single animals, sale years, suppliers and the whole herd.
 * Records come from one builder with fixed costs and weight in, so that a test varies just the
 * dates, sold flag, weight out and price. The group figures are compared with sums reached another
 * way: the years with the herd summary, the suppliers with SumMatching.
 */
#include "report/herd_figures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record_builder.h"
#include "records/farm_animal.h"
#include "records/herd_rules.h"
#include "records/herd_totals.h"

namespace {

// A sold animal costs 500 + 20 = 520 and weighs 300 kg coming in; the expected costs, gains and
// breakevens below rest on these numbers.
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
  const std::vector<GroupFigures> years = BySaleYear(herd);
  ASSERT_EQ(years.size(), 3U);
  // Years come in calendar order, not herd order, with "unknown" last; the animal on the farm gets
  // no group.
  EXPECT_EQ(years[0].label, "2005");
  EXPECT_EQ(years[1].label, "2099");
  EXPECT_EQ(years[2].label, "unknown");
  EXPECT_EQ(years[2].sums.members, 2);
  EXPECT_EQ(years[2].sums.costs, 1040);
  EXPECT_FLOAT_EQ(years[2].sums.revenues, 806.1F);
  const HerdSummary summary = SummarizeHerd(herd);
  // The flag is set on three records, yet four count as sold: the sample record has sale details
  // although its flag is 0.
  EXPECT_EQ(summary.soldFlag, 3);
  EXPECT_EQ(summary.sold.members, 4);
  EXPECT_EQ(summary.onFarm.members, 1);
  // After MakeUnsold only the purchase cost of 500 is counted, without the 20 for processing.
  EXPECT_EQ(summary.onFarm.costs, 500);
  // The headline's sum: the profit of the animals sold is what the years add up to, and less the
  // costs of the animals still on the farm it is the whole herd's, exactly (in single precision,
  // 2700 + 806.1 would round).
  double yearsProfit = 0.0;
  for (const GroupFigures& year : years) {
    yearsProfit += FullProfit(year.sums);
  }
  // By year the profits are 380, 480 and 806.1 - 1040 = -233.9, together 626.1; taking off the 500
  // still on the farm leaves 126.1 for the herd.
  EXPECT_EQ(FullProfit(summary.sold), yearsProfit);
  EXPECT_EQ(FullProfit(summary.sold) - static_cast<double>(summary.onFarm.costs),
            FullProfit(summary.sums));
}

TEST(ReportFigures, AFigureThatCannotBeWorkedOutSaysWhy) {
  const AnimalFigures leap = FiguresOf(Animal("28/02/24", "13/03/24", 1, 314, 700.0F));
  // 2024 is a leap year, so 29 February counts and the stay is 14 days, just long enough for a
  // gain: 314 - 300 = 14 kg, or 1 kg a day.
  EXPECT_EQ(leap.daysOnFarm.value, 14);
  EXPECT_EQ(leap.dailyGain.value, 1);
  EXPECT_EQ(leap.breakeven.value, 520.0 / 314);
  // Over fewer than 14 days gut fill swamps the gain: none is given.
  const AnimalFigures shortStay = FiguresOf(Animal("28/02/24", "12/03/24", 1, 313, 700.0F));
  EXPECT_EQ(shortStay.daysOnFarm.value, 13);
  EXPECT_EQ(shortStay.kgGained.value, 13);
  EXPECT_EQ(shortStay.dailyGain.gap, Gap::kShortStay);
  EXPECT_EQ(FiguresOf(Animal("29/02/23", "01/03/23", 1, 400, 1.0F)).daysOnFarm.gap,
            Gap::kNotInCalendar);
  EXPECT_EQ(FiguresOf(Animal("02/01/24", "01/01/24", 1, 400, 1.0F)).daysOnFarm.gap,
            Gap::kNoDaysOnFarm);
  const AnimalFigures sameDay = FiguresOf(Animal("01/01/24", "01/01/24", 1, 400, 1.0F));
  // Sold on the day it was bought is a valid stay of 0 days, unlike a sale before the purchase.
  // The gain would divide by that 0, and its gap names this rather than the short stay.
  EXPECT_EQ(sameDay.daysOnFarm.gap, Gap::kNone);
  EXPECT_EQ(sameDay.dailyGain.gap, Gap::kNoDaysOnFarm);
  const AnimalFigures noWeight = FiguresOf(Animal("01/01/24", "01/02/24", 1, -5, 1.0F));
  EXPECT_EQ(noWeight.kgGained.gap, Gap::kNoWeightOut);
  EXPECT_EQ(noWeight.dailyGain.gap, Gap::kNoWeightOut);
  EXPECT_EQ(noWeight.breakeven.gap, Gap::kNoWeightOut);
  // Profit needs no weight, so it is still given: 1 - 520 = -519.
  EXPECT_EQ(noWeight.profit.value, 1.0 - 520);
  // A weight in of 0 kg is none: no gain of the whole weight out.
  FarmAnimal weighedOutOnly = Animal("01/01/24", "01/02/24", 1, 400, 700.0F);
  weighedOutOnly.setInWeight(false, 0);
  const AnimalFigures noWeightIn = FiguresOf(weighedOutOnly);
  EXPECT_EQ(noWeightIn.kgGained.gap, Gap::kNoWeightIn);
  EXPECT_EQ(noWeightIn.dailyGain.gap, Gap::kNoWeightIn);
  // Breakeven divides the costs by the weight out alone, so a missing weight in leaves it intact.
  EXPECT_EQ(noWeightIn.breakeven.value, 520.0 / 400);
}

TEST(ReportFigures, SuppliersAreSummedAsTheAccountingMenuSumsThem) {
  const std::string longName(60000, 'W');
  std::vector<FarmAnimal> herd;
  for (int n = 0; n < 30; ++n) {
    FarmAnimal animal = Animal("01/01/24", "01/06/24", 1, 500, 1000.1F + static_cast<float>(n));
    // The two long names differ in their last character only, so grouping by a shortened name
    // would merge them. Each of the three names gets ten sold animals.
    animal.setSupplierName(false, n % 3 == 0 ? "Ann" : n % 3 == 1 ? longName : longName + "X");
    herd.push_back(animal);
  }
  FarmAnimal onFarm = Animal("01/01/24", "unfilled", 0, 0, 0.0F);
  MakeUnsold(onFarm);
  herd.push_back(onFarm);
  const std::vector<GroupFigures> suppliers = BySupplier(herd);
  ASSERT_EQ(suppliers.size(), 3U);
  for (const GroupFigures& supplier : suppliers) {
    // The label is passed back as the key to match, so it has to be the supplier's full name.
    const HerdSums sums = SumMatching(herd, TotalKey::kSupplierName, supplier.label);
    EXPECT_EQ(supplier.sums.members, sums.members);
    EXPECT_EQ(supplier.sums.costs, sums.costs);
    EXPECT_EQ(supplier.sums.revenues, sums.revenues);  // the same additions in the same order
    // For Ann this is 10 × 520 sold plus 500 on the farm, 5700 in all.
    EXPECT_EQ(supplier.sold.costs + supplier.onFarm.costs, sums.costs);
    EXPECT_EQ(supplier.sold.revenues, sums.revenues);
  }
  EXPECT_EQ(suppliers[0].label, "Ann");
  EXPECT_EQ(suppliers[0].onFarm.members, 1);
  EXPECT_EQ(suppliers[0].onFarm.costs, 500);
}

}  // namespace
