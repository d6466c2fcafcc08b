// The nine totals of a herd, and how each is reported: which text applies and the amount shown
// with it, from the sums.
#include "records/herd_totals.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "record_builder.h"
#include "records/farm_animal.h"

namespace {

// A total's costs take in both the purchase and the processing cost, so 100 and 20 add 120; the
// gross price is the revenue.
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
  // The last animal is Ann's and not sold: its cost of 10 counts in her supplier total, but its
  // date "unfilled" matches no day or year key. The amounts are whole numbers that single
  // precision holds exactly, so the sums can be compared with plain equality.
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
  // Ann's costs are 120 + 55 + 10 = 185 against revenues of 150 + 100 = 250, a profit of 65. The
  // day 05/11/24 joins her 120 with Bob's 300 against 350, so the profit is -70. Names match by
  // case, and a key that matches nobody totals zero.
  for (const Case& c : {Case{TotalKey::kSupplierName, "Ann", 185, 250.0F, 65.0F},
                        Case{TotalKey::kSupplierName, "ann", 0, 0.0F, 0.0F},
                        Case{TotalKey::kSellDate, "05/11/24", 420, 350.0F, -70.0F},
                        Case{TotalKey::kSaleYear, "/24", 475, 450.0F, -25.0F},
                        Case{TotalKey::kSaleYear, "/25", 0, 0.0F, 0.0F}}) {
    EXPECT_EQ(TotalCosts(herd, c.kind, c.key), c.costs) << c.key;
    EXPECT_EQ(TotalRevenues(herd, c.kind, c.key), c.revenues) << c.key;
    EXPECT_EQ(TotalProfit(herd, c.kind, c.key), c.profit) << c.key;
  }
  EXPECT_EQ(SumMatching(herd, TotalKey::kSupplierName, "Ann").members, 3);
}

// The key is the second slash and the two digits after it, so a year written 2015 gives "/20". A
// date without a second slash, or without digits after it, has no key.
TEST(HerdTotals, SaleYearKeyIsWhatTheYearTotalsMatch) {
  for (const auto& [sellDate, key] :
       std::vector<std::pair<std::string, std::optional<std::string>>>{{"05/11/15", "/15"},
                                                                       {"05/11/2015", "/20"},
                                                                       {"##/##/##", std::nullopt},
                                                                       {"unfilled", std::nullopt},
                                                                       {"05/11", std::nullopt}}) {
    const FarmAnimal member = Member("Ann", sellDate, 1, 0, 1.0F);
    EXPECT_EQ(SaleYearKey(member), key) << sellDate;
    // Where a record gives a key, that key must find the same record again; an empty optional must
    // not be dereferenced.
    if (key) {
      EXPECT_TRUE(MatchesKey(TotalKey::kSaleYear, *key, member)) << sellDate;
    }
  }
}

// Builds sums directly, without a herd, so that a verdict can be tried on amounts no real animals
// would easily add up to.
HerdSums Sums(std::int64_t costs, float revenues) {
  return HerdSums{.costs = costs, .revenues = revenues, .fullRevenues = revenues, .members = 1};
}

TEST(TotalVerdicts, CostsAreNoneAtZeroAndBySupplierBelowZeroToo) {
  struct Case {
    TotalKey kind;
    std::int64_t costs;
    TotalVerdict verdict;
    std::int64_t amount;
  };
  for (const Case& c : {
           // A supplier's costs below zero count as none and show 0, while a day or a year shows
           // -50 as it is. The last amount exceeds 32 bits and must come through whole.
           Case{TotalKey::kSupplierName, 0, TotalVerdict::kNone, 0},
           Case{TotalKey::kSupplierName, -50, TotalVerdict::kNone, 0},
           Case{TotalKey::kSupplierName, 1, TotalVerdict::kAmount, 1},
           Case{TotalKey::kSellDate, 0, TotalVerdict::kNone, 0},
           Case{TotalKey::kSellDate, -50, TotalVerdict::kAmount, -50},
           Case{TotalKey::kSaleYear, -1, TotalVerdict::kAmount, -1},
           Case{TotalKey::kSaleYear, 5'000'000'000, TotalVerdict::kAmount, 5'000'000'000},
       }) {
    const TotalResult<std::int64_t> result = CostsResult(c.kind, Sums(c.costs, 0.0F));
    EXPECT_EQ(result.verdict, c.verdict) << c.costs;
    EXPECT_EQ(result.amount, c.amount) << c.costs;
  }
}

TEST(TotalVerdicts, RevenuesAreNoneOnlyAtExactlyZero) {
  struct Case {
    float revenues;
    TotalVerdict verdict;
    float amount;
  };
  for (const Case& c : {
           // Negative zero compares equal to zero, so it is none as well; a negative sum is still
           // an amount.
           Case{0.0F, TotalVerdict::kNone, 0.0F},
           Case{-0.0F, TotalVerdict::kNone, 0.0F},
           Case{-3.5F, TotalVerdict::kAmount, -3.5F},
           Case{6.1F, TotalVerdict::kAmount, 6.1F},
       }) {
    const TotalResult<float> result = RevenuesResult(Sums(100, c.revenues));
    EXPECT_EQ(result.verdict, c.verdict) << c.revenues;
    EXPECT_EQ(result.amount, c.amount) << c.revenues;
  }
}

// Nothing sold outweighs any cost; then the profit, rounded to single precision, decides.
TEST(TotalVerdicts, ProfitIsNoSalesALossAProfitOrNothingWhenEven) {
  struct Case {
    std::int64_t costs;
    float revenues;
    TotalVerdict verdict;
    float amount;
  };
  // A loss carries its size without the sign: costs of 100 against 40 give 60. Costs of 500 with
  // no revenues are none, not a loss of 500.
  for (const Case& c : {
           Case{500, 0.0F, TotalVerdict::kNone, 0.0F},
           Case{0, -0.0F, TotalVerdict::kNone, 0.0F},
           Case{100, 100.0F, TotalVerdict::kEven, 0.0F},
           Case{40, 100.0F, TotalVerdict::kAmount, 60.0F},
           Case{100, 40.0F, TotalVerdict::kLoss, 60.0F},
           Case{0, -5.0F, TotalVerdict::kLoss, 5.0F},
           Case{-5, 10.0F, TotalVerdict::kAmount, 15.0F},
           Case{0, 0.1F, TotalVerdict::kAmount, 0.1F},
           // Compared before rounding: in single precision the costs would equal the revenues.
           Case{100'000'001, 1.0e8F, TotalVerdict::kLoss, 1.0F},
           // 2999999999 has no single-precision form: the profit is the nearest one.
           Case{1, 3.0e9F, TotalVerdict::kAmount, 3.0e9F},
       }) {
    const TotalResult<float> result = ProfitResult(Sums(c.costs, c.revenues));
    EXPECT_EQ(result.verdict, c.verdict) << c.costs << " " << c.revenues;
    EXPECT_EQ(result.amount, c.amount) << c.costs << " " << c.revenues;
  }
}

}  // namespace
