/*
 * Exercises the herd's calculations on records built in memory: totals by supplier, sell date or
 * sale year, the rules for an unsold animal, the tally of IDs and the view of records in a chosen
 * order. Member builds the records from the few fields the totals depend on, leaving the others to
 * the builder. The sale details are checked through the kRecordFields table.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "record_builder.h"
#include "record_helpers.h"
#include "records/herd_rules.h"
#include "records/herd_totals.h"
#include "records/member_view.h"
#include "records/record_fields.h"

namespace {

FarmAnimal Member(const std::string& supplier, const std::string& sellDate, int cost,
                  int processing, float gross) {
  return RecordBuilder()
      .Supplier(supplier)
      .Sold(sellDate)
      .Cost(cost)
      .ProcessingCost(processing)
      .GrossPrice(gross)
      .Build();
}

// Three of Ann's animals, one of Bob's: the nine totals read back for each kind of key.
TEST(HerdTotals, CostsRevenuesAndProfitForEachKindOfKey) {
  // For Ann the costs are 120 + 55 + 10 = 185 and the revenues 150 + 100 = 250, which leaves a
  // profit of 65. Her unsold animal counts towards her costs, but not towards the year "/24",
  // where they are 120 + 55 + 300 = 475.
  const std::vector<FarmAnimal> herd = {
      Member("Ann", "05/11/24", 100, 20, 150.0F), Member("Ann", "06/11/24", 50, 5, 100.0F),
      Member("Bob", "05/11/24", 300, 0, 200.0F), Member("Ann", "unfilled", 10, 0, 0.0F)};
  struct Case {
    TotalKey kind;
    std::string key;
    std::int64_t costs;
    float revenues;
    float profit;
  };
  for (const Case& c : {Case{TotalKey::kSupplierName, "Ann", 185, 250.0F, 65.0F},
                        Case{TotalKey::kSupplierName, "ann", 0, 0.0F, 0.0F},
                        Case{TotalKey::kSellDate, "05/11/24", 420, 350.0F, -70.0F},
                        Case{TotalKey::kSaleYear, "/24", 475, 450.0F, -25.0F},
                        Case{TotalKey::kSaleYear, "/25", 0, 0.0F, 0.0F}}) {
    EXPECT_EQ(TotalCosts(herd, c.kind, c.key), c.costs) << c.key;
    EXPECT_EQ(TotalRevenues(herd, c.kind, c.key), c.revenues) << c.key;
    EXPECT_EQ(TotalProfit(herd, c.kind, c.key), c.profit) << c.key;
  }
  // Three members, because the unsold animal matches the supplier's name as well.
  EXPECT_EQ(SumMatching(herd, TotalKey::kSupplierName, "Ann").members, 3);
}

// The key is the three characters from the sixth on, so "05/11/2015" gives "/20" and not "/15".
// Without a slash and two digits there, or with too short a text, there is no key.
TEST(HerdTotals, SaleYearKeyIsWhatTheYearTotalsMatch) {
  for (const auto& [sellDate, key] :
       std::vector<std::pair<std::string, std::optional<std::string>>>{{"05/11/15", "/15"},
                                                                       {"05/11/2015", "/20"},
                                                                       {"##/##/##", std::nullopt},
                                                                       {"unfilled", std::nullopt},
                                                                       {"05/11", std::nullopt}}) {
    const FarmAnimal member = Member("Ann", sellDate, 1, 0, 1.0F);
    EXPECT_EQ(SaleYearKey(member), key) << sellDate;
    if (key) {
      EXPECT_TRUE(MatchesKey(TotalKey::kSaleYear, *key, member)) << sellDate;
    }
  }
}

TEST(HerdRules, UnsoldIsExactlyWhatMakeUnsoldLeaves) {
  FarmAnimal record = Member("Ann", "05/11/24", 1, 2, 3.0F);
  record.setSoldFlag(1);
  EXPECT_FALSE(IsUnsold(record));
  MakeUnsold(record);
  EXPECT_TRUE(IsUnsold(record));
  EXPECT_EQ(record.getSoldFlag(), 0);
  record.setGrossSaleprice(false, -0.0F);  // written as "-0", which no unsold animal holds
  // -0.0F equals 0.0F under ==, so this holds only if the rule looks at the sign of the zero too.
  EXPECT_FALSE(IsUnsold(record));
}

TEST(HerdRules, AnySaleDetailAloneMakesAnAnimalSold) {
  // Driven by the table, so a row newly marked as a sale detail is tested without a change here.
  // The kind of the row decides which of its setters is called and with what type of value.
  for (const FieldRow& row : kRecordFields) {
    if (!row.saleDetail) {
      continue;
    }
    FarmAnimal record = Member("Ann", "05/11/24", 1, 2, 3.0F);
    MakeUnsold(record);
    if (IsText(row.kind)) {
      row.setText(record, "05/11/24");
    } else if (row.kind == FieldKind::kWhole) {
      row.setWhole(record, 1);
    } else {
      row.setDecimal(record, 0.5F);
    }
    EXPECT_FALSE(IsUnsold(record)) << row.name;
  }
}

TEST(HerdRules, IdTallyCountsEveryHolder) {
  AnimalIdTally ids;
  ids.Add("000000000001");
  ids.Add("000000000001");
  // Two holders were added, so one removal leaves the ID held; a plain set would already have lost
  // it.
  ids.Remove("000000000001");
  EXPECT_TRUE(ids.Holds("000000000001"));
  ids.Remove("000000000001");
  EXPECT_FALSE(ids.Holds("000000000001"));
}

TEST(MemberView, FollowsTheOrderOfTheSlots) {
  const std::vector<FarmAnimal> records = {Member("A", "x", 0, 0, 0), Member("B", "x", 0, 0, 0),
                                           Member("C", "x", 0, 0, 0)};
  // These are indices into records: slot 2 comes first, then slot 0, and slot 1 is left out, hence
  // "CA". Both vectors are named locals and so outlive the view used in the loop.
  const std::vector<std::size_t> order = {2, 0};
  std::string suppliers;
  for (const FarmAnimal& member : MemberView(records, order)) {
    suppliers += member.getSupplierName();
  }
  EXPECT_EQ(suppliers, "CA");
}

}  // namespace
