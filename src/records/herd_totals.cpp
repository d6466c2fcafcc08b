/*
 * Adds up the money of the members whose supplier name, sell date or sale year equals a key, and
 * turns the sums into amounts and verdicts. MatchesKey picks the members and AddToSums gathers
 * them in a HerdSums. Profit and the result functions read just those sums, so one pass of
 * SumMatching can serve costs, revenues and profit alike.
 */
#include "records/herd_totals.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "records/herd_dates.h"

bool MatchesKey(TotalKey kind, std::string_view key, const FarmAnimal& member) {
  switch (kind) {
    case TotalKey::kSupplierName: return member.getSupplierName() == key;
    case TotalKey::kSellDate: return member.getSellDate() == key;
    case TotalKey::kSaleYear: {
      const std::string_view year = YearKeyOf(member.getSellDate());
      // Without the first test, an empty key would match the members whose sell date gives no
      // year.
      return !year.empty() && year == key;
    }
  }
  return false;
}

std::optional<std::string> SaleYearKey(const FarmAnimal& member) {
  const std::string_view year = YearKeyOf(member.getSellDate());
  if (!IsYearKey(year)) {
    return std::nullopt;
  }
  return std::string(year);
}

HerdSums SumMatching(MemberView members, TotalKey kind, std::string_view key) {
  HerdSums sums;
  for (const FarmAnimal& member : members) {
    if (MatchesKey(kind, key, member)) {
      AddToSums(sums, member);
    }
  }
  return sums;
}

void AddToSums(HerdSums& sums, const FarmAnimal& member) {
  // Widened before the addition: a cost of 2000000000 and a processing cost of 500000000 would
  // overflow a 32-bit int.
  sums.costs += std::int64_t{member.getCost()} + member.getAvCostProcess();
  sums.revenues = member.getGrossSaleprice() + sums.revenues;
  // Keeps what the single-precision sum rounds away: 16777216 plus 1 stays 16777216 there, but
  // becomes 16777217 here.
  sums.fullRevenues += member.getGrossSaleprice();
  ++sums.members;
}

float Profit(const HerdSums& sums) {
  // Exact in double: a float converts exactly, and with each member adding less than 2^33 a cost
  // sum stays far below 2^53.
  return static_cast<float>(static_cast<double>(sums.revenues) - static_cast<double>(sums.costs));
}

double FullProfit(const HerdSums& sums) {
  return sums.fullRevenues - static_cast<double>(sums.costs);
}

std::int64_t TotalCosts(MemberView members, TotalKey kind, std::string_view key) {
  return SumMatching(members, kind, key).costs;
}

float TotalRevenues(MemberView members, TotalKey kind, std::string_view key) {
  return SumMatching(members, kind, key).revenues;
}

float TotalProfit(MemberView members, TotalKey kind, std::string_view key) {
  return Profit(SumMatching(members, kind, key));
}

TotalResult<std::int64_t> CostsResult(TotalKey kind, const HerdSums& sums) {
  const bool none = kind == TotalKey::kSupplierName ? sums.costs <= 0 : sums.costs == 0;
  if (none) {
    return {TotalVerdict::kNone, 0};
  }
  return {TotalVerdict::kAmount, sums.costs};
}

TotalResult<float> RevenuesResult(const HerdSums& sums) {
  if (sums.revenues == 0.0F) {
    return {TotalVerdict::kNone, 0.0F};
  }
  return {TotalVerdict::kAmount, sums.revenues};
}

TotalResult<float> ProfitResult(const HerdSums& sums) {
  // Tested before the profit, so costs of 500 without revenues give kNone, not a loss of 500.
  if (sums.revenues == 0.0F) {
    return {TotalVerdict::kNone, 0.0F};
  }
  const float profit = Profit(sums);
  if (profit < 0.0F) {
    // Revenues of 900 against costs of 1000 give a profit of -100, reported as a loss of 100.
    return {TotalVerdict::kLoss, -profit};
  }
  if (profit > 0.0F) {
    return {TotalVerdict::kAmount, profit};
  }
  return {TotalVerdict::kEven, 0.0F};
}
