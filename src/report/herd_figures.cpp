/*
 * Works out the numbers of a herd report from the member records: totals of the whole herd, by
 * supplier and by sale year, and what one animal gained and earned. Whether a member has sale
 * details decides which of the split sums it enters, and all sums are made by AddToSums or
 * SumMatching rather than by arithmetic here. A figure that cannot be given travels as a Gap
 * inside its Figure, and a daily gain hands on the gap of the days or kilograms it is worked out
 * from.
 */
#include "report/herd_figures.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "records/herd_dates.h"
#include "records/herd_rules.h"
#include "records/herd_totals.h"

namespace {

bool HasSale(const FarmAnimal& member) {
  return !IsUnsold(member);
}

void WidenRange(HerdSummary& summary, const std::chrono::year_month_day& day) {
  // The two tests are separate, not if and else, because the first day seen must set both ends of
  // the range.
  if (!summary.firstPurchase || day < *summary.firstPurchase) {
    summary.firstPurchase = day;
  }
  if (!summary.lastPurchase || day > *summary.lastPurchase) {
    summary.lastPurchase = day;
  }
}

Figure DaysOnFarm(const FarmAnimal& member) {
  const std::optional<int> days = DaysBetween(member.getBoughtDate(), member.getSellDate());
  if (!days) {
    return {.gap = Gap::kNotInCalendar};
  }
  // Bought and sold on the same day is 0 days, a valid stay here; only the daily gain refuses it.
  if (*days < 0) {
    return {.gap = Gap::kNoDaysOnFarm};
  }
  return {.value = static_cast<double>(*days)};
}

Figure KgGained(const FarmAnimal& member) {
  if (member.getOutWeight() <= 0) {
    return {.gap = Gap::kNoWeightOut};
  }
  // A weight in of 0 is no weighing (as for the growth figures): the gain would be the weight out.
  if (member.getInWeight() <= 0) {
    return {.gap = Gap::kNoWeightIn};
  }
  // The weight out is widened before the subtraction, which therefore runs in 64 bits. A loss
  // stays negative: 300 kg in and 280 kg out give -20.
  return {.value = static_cast<double>(std::int64_t{member.getOutWeight()} - member.getInWeight())};
}

Figure DailyGain(const Figure& days, const Figure& kgGained) {
  // The order of the tests picks the reason shown: an animal with both an unreadable date and no
  // weight out reports the date.
  if (days.gap != Gap::kNone) {
    return days;
  }
  if (days.value <= 0.0) {
    return {.gap = Gap::kNoDaysOnFarm};
  }
  // 13 days are refused and 14 accepted. The test above has already caught 0 days, which would
  // otherwise be reported as a short stay.
  if (days.value < kShortestGainSpan) {
    return {.gap = Gap::kShortStay};
  }
  if (kgGained.gap != Gap::kNone) {
    return kgGained;
  }
  return {.value = kgGained.value / days.value};
}

Figure Breakeven(const FarmAnimal& member, std::int64_t costs) {
  if (member.getOutWeight() <= 0) {
    return {.gap = Gap::kNoWeightOut};
  }
  // The costs become a double before the division, so the fraction is kept: 900 over 600 kg gives
  // 1.5, not 1.
  return {.value = static_cast<double>(costs) / member.getOutWeight()};
}

// The years a sale year can be, kCentury to kLastYear, as the page shows them.
std::string_view YearLabel(int year) {
  // Built on the first call and kept until the program ends, so the views handed out as group
  // labels stay valid.
  static const std::array<std::string, kLastYear - kCentury + 1> kLabels = [] {
    std::array<std::string, kLastYear - kCentury + 1> labels;
    for (std::size_t yy = 0; yy < labels.size(); ++yy) {
      labels.at(yy) = std::to_string(kCentury + static_cast<int>(yy));
    }
    return labels;
  }();
  // The year less kCentury is the index; at() throws for a year outside the range instead of
  // reading past the labels.
  return kLabels.at(static_cast<std::size_t>(year - kCentury));
}

}  // namespace

std::string TwoDigitYearRule() {
  return std::to_string(kCentury) + " + yy";
}

Figure MoneyFigure(double value) {
  if (!std::isfinite(value)) {
    return {.gap = Gap::kTooLarge};
  }
  return {.value = value};
}

Figure RevenuesFigure(const HerdSums& sums) {
  // The sum `revenues` only decides whether there is a figure; the value shown is `fullRevenues`,
  // which MoneyFigure tests in its turn.
  return std::isfinite(sums.revenues) ? MoneyFigure(sums.fullRevenues)
                                      : Figure{.gap = Gap::kTooLarge};
}

Figure ProfitFigure(const HerdSums& sums) {
  return std::isfinite(sums.revenues) ? MoneyFigure(FullProfit(sums))
                                      : Figure{.gap = Gap::kTooLarge};
}

HerdSummary SummarizeHerd(MemberView members) {
  HerdSummary summary;
  for (const FarmAnimal& member : members) {
    ++summary.members;
    AddToSums(summary.sums, member);
    AddToSums(HasSale(member) ? summary.sold : summary.onFarm, member);
    if (member.getSoldFlag() != 0) {
      ++summary.soldFlag;
    }
    if (const auto day = CalendarDay(member.getBoughtDate())) {
      WidenRange(summary, *day);
    } else {
      ++summary.purchasesNotInCalendar;
    }
  }
  return summary;
}

std::vector<GroupFigures> BySupplier(MemberView members) {
  // One pass: the sums of a supplier are those SumMatching gives for its name, without comparing
  // every name with every other (names may be long).
  std::map<std::string_view, GroupFigures> groups;
  for (const FarmAnimal& member : members) {
    // The first member of a supplier creates its group with empty sums; later ones find it by
    // name.
    GroupFigures& group = groups[member.getSupplierName()];
    AddToSums(group.sums, member);
    AddToSums(HasSale(member) ? group.sold : group.onFarm, member);
  }
  std::vector<GroupFigures> suppliers;
  suppliers.reserve(groups.size());
  for (auto& [name, group] : groups) {
    group.label = name;
    suppliers.push_back(group);
  }
  return suppliers;
}

std::vector<GroupFigures> BySaleYear(MemberView members) {
  std::set<std::string> years;  // "/yy", which sort as the years do
  HerdSums unknown;
  for (const FarmAnimal& member : members) {
    if (!HasSale(member)) {
      continue;
    }
    if (std::optional<std::string> year = SaleYearKey(member)) {
      years.insert(*std::move(year));
    } else {
      AddToSums(unknown, member);
    }
  }
  std::vector<GroupFigures> groups;
  groups.reserve(years.size() + 1);
  for (const std::string& year : years) {
    // SumMatching gets the whole herd again for each year, so the set matters: a year listed twice
    // would give two equal groups.
    const HerdSums sums = SumMatching(members, TotalKey::kSaleYear, year);
    groups.push_back({YearLabel(YearOfKey(year)), sums, sums, {}});
  }
  if (unknown.members > 0) {
    groups.push_back({kUnknownYear, unknown, unknown, {}});
  }
  return groups;
}

AnimalFigures FiguresOf(const FarmAnimal& member) {
  AnimalFigures figures;
  HerdSums own;
  AddToSums(own, member);
  figures.costs = own.costs;
  figures.hasSale = HasSale(member);
  if (!figures.hasSale) {
    // The sale figures keep their defaults, 0 with no gap, which look like real zeros; a caller
    // must test hasSale first.
    return figures;
  }
  figures.daysOnFarm = DaysOnFarm(member);
  figures.kgGained = KgGained(member);
  figures.dailyGain = DailyGain(figures.daysOnFarm, figures.kgGained);
  figures.profit = ProfitFigure(own);
  figures.breakeven = Breakeven(member, own.costs);
  return figures;
}
