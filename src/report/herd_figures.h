#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/farm_animal.h"
#include "records/herd_totals.h"
#include "records/member_view.h"

// The figures of a herd report: the herd as a whole, its suppliers, its sale years and each
// animal. Sums come from the accounting's own totals, so they agree with the accounting menu.

// Why a figure cannot be given; the page shows "–" and a footnote with the reason.
enum class Gap {
  kNone,
  kNotInCalendar,      // a bought or sold date that names no day, such as ##/##/## or 31/02/25
  kNoDaysOnFarm,       // sold before the day it was bought, or on that day (for a daily gain)
  kNoWeightOut,        // a weight out of 0 kg or less
  kNoWeightIn,         // a weight in of 0 kg or less (for the kilograms gained)
  kTooLarge,           // a sum beyond the largest number it can be kept in
  kShortStay,          // sold fewer than kShortestGainSpan days after it was bought
  kShortWeighingSpan,  // weighings (with the weight in and out) over fewer days than that
  kNoGainInGroup,      // none of a group's animals has a daily gain
};

// The fewest days between an animal's first and last weighing over which a daily gain is worked
// out: over a shorter span, what the gut holds swamps what the animal gained.
inline constexpr int kShortestGainSpan = 14;

// One figure, or the reason it cannot be given.
struct Figure {
  double value = 0.0;
  Gap gap = Gap::kNone;
};

// A sum of money as a figure: too large when it ran beyond the range of its type.
Figure MoneyFigure(double value);

// The revenues and the profit of the sums as the page shows them: the full sums, so that they add
// up to the cent; too large where the accounting menu's sum in single precision runs beyond its
// range.
Figure RevenuesFigure(const HerdSums& sums);
Figure ProfitFigure(const HerdSums& sums);

// The herd as a whole. A member is sold once it has sale details (anything of its sale entered),
// and still on the farm while it has none; the sold flag is counted apart.
struct HerdSummary {
  int members = 0;
  int soldFlag = 0;  // the sold flag set, which a member sold may lack
  HerdSums sums;     // every member's costs and revenues, as the accounting menu adds them
  HerdSums sold;  // the members sold, which the sale years hold; their revenues are all the herd's
  HerdSums onFarm;  // the members still on the farm: costs alone, left out of the sale years
  std::optional<std::chrono::year_month_day> firstPurchase;
  std::optional<std::chrono::year_month_day> lastPurchase;
  int purchasesNotInCalendar = 0;  // bought dates that name no day, left out of the range
};

HerdSummary SummarizeHerd(MemberView members);

// The members of one supplier or one sale year, and what they cost and earned.
struct GroupFigures {
  // The supplier name (a view of the members' own, which must outlive it), the year ("2025") or
  // "unknown".
  std::string_view label;
  HerdSums sums;
  // Its members sold (a sale year's all) and those still on the farm (none of a sale year's).
  HerdSums sold;
  HerdSums onFarm;
};

// One group per supplier name, in byte order of the names; every member counts, added in the
// order of the members as the accounting menu adds them.
std::vector<GroupFigures> BySupplier(MemberView members);

// The label of the members with sale details whose sell date holds no two-digit year.
inline constexpr std::string_view kUnknownYear = "unknown";

// One group per sale year kCentury + yy, ascending, of the members with sale details, as the
// accounting menu totals the year "/yy"; then, if there are any, those whose sell date holds no
// year ("unknown"). Members without sale details (still on the farm) are left out.
std::vector<GroupFigures> BySaleYear(MemberView members);

// How a year is read from the two digits of a date, in the words of the page: "2000 + yy".
std::string TwoDigitYearRule();

// What one animal earned. The sale figures mean something only when it has sale details.
struct AnimalFigures {
  bool hasSale = false;
  std::int64_t costs = 0;  // cost + processing cost
  Figure daysOnFarm;
  Figure kgGained;
  Figure dailyGain;  // kg per day
  Figure profit;     // gross sale price - cost - processing cost
  Figure breakeven;  // (cost + processing cost) / weight out, per kg
};

AnimalFigures FiguresOf(const FarmAnimal& member);
