#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "records/farm_animal.h"
#include "records/member_view.h"

// The accounting of a herd: costs, revenues and profits of the members that share a supplier
// name, a sell date or a sale year. The accounting menu prints these; a report may show them.

// What selects the members of a total.
enum class TotalKey {
  kSupplierName,  // the supplier name, byte for byte
  kSellDate,      // the sell date, byte for byte
  kSaleYear,      // "/yy": the characters at positions 6 to 8 (from 1) of the sell date
};

// True when the member belongs to the key.
bool MatchesKey(TotalKey kind, std::string_view key, const FarmAnimal& member);

// The year key "/yy" under which a member's sell date is totalled; none when its characters at
// positions 6 to 8 are not a '/' and two digits (an "unfilled" or "##/##/##" sell date).
std::optional<std::string> SaleYearKey(const FarmAnimal& member);

// The money of the matching members. Costs (cost and processing cost) are kept in 64 bits, so
// that no herd can overflow them; revenues (gross sale prices) in single precision, rounded after
// every addition, as the accounting menu adds them, and beside them in double precision, which
// holds any herd's sum of single-precision prices to far below a cent. Every matching member
// counts, sold or not.
struct HerdSums {
  std::int64_t costs = 0;
  float revenues = 0.0F;
  double fullRevenues = 0.0;
  int members = 0;
};

HerdSums SumMatching(MemberView members, TotalKey kind, std::string_view key);

// Adds one member to the sums, as every total adds each of its members.
void AddToSums(HerdSums& sums, const FarmAnimal& member);

// Revenues minus costs, compared exactly and rounded to single precision: below 0 for a loss,
// 0 when they are equal.
float Profit(const HerdSums& sums);

// The full revenues minus the costs, in double precision, for a page that shows cents: there the
// profits of the parts of a herd add up to the profit of the whole, and each is its revenues less
// its costs, to the cent.
double FullProfit(const HerdSums& sums);

// The nine totals: costs, revenues and profit by supplier name, sell date or sale year.
std::int64_t TotalCosts(MemberView members, TotalKey kind, std::string_view key);
float TotalRevenues(MemberView members, TotalKey kind, std::string_view key);
float TotalProfit(MemberView members, TotalKey kind, std::string_view key);

// How a total is to be reported, whatever shows it.
enum class TotalVerdict {
  kAmount,  // the amount: the costs, the revenues or the profit
  kNone,    // no costs, or (revenues and profits) nothing sold
  kLoss,    // profits only: a loss, its amount what was lost (above 0)
  kEven,    // profits only: revenues and costs are equal, and nothing at all is reported
};

// A total's verdict and the amount reported with it.
template <typename Amount>
struct TotalResult {
  TotalVerdict verdict = TotalVerdict::kNone;
  Amount amount{};
};

// Costs of 0 are none. By supplier name, a total below 0 is none too: only negative processing
// costs give one. By sell date and sale year, a negative total is reported as it is.
TotalResult<std::int64_t> CostsResult(TotalKey kind, const HerdSums& sums);

// Revenues of exactly 0 (-0 included) mean nothing was sold; any other total is reported.
TotalResult<float> RevenuesResult(const HerdSums& sums);

// Revenues of exactly 0 mean nothing was sold, whatever it cost; otherwise the profit decides
// (compared after its rounding to single precision): a loss, a profit, or nothing when even.
TotalResult<float> ProfitResult(const HerdSums& sums);
