#pragma once

#include <chrono>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "records/farm_animal.h"
#include "records/member_view.h"
#include "report/weighings.h"

// The growth figures of a herd report: each animal's weighings, its average daily gain and the
// day it reaches a target weight; which animals on the farm fall behind the others; and the mean
// gain of a group, which is always the mean of its animals' own gains (a gain worked out from a
// group's total weight, its animals weighed on different days, can be far above any of theirs).

// An animal's weighings in day order, at most one a day: those of the weighing files, with the
// weight in on the bought date and the weight out on the sold date, each only when it is above 0
// kg (and at most kHeaviestKg) and its date is a day of the calendar. A file's weighing on either
// day takes its place.
std::vector<Weighing> WeighingsOf(const FarmAnimal& member, std::span<const Weighing> fromFiles);

// The average daily gain in kg a day: the least-squares slope of weight on day over all the
// weighings (in day order), when the first and the last are kShortestGainSpan days apart or more;
// none over a shorter span, where gut fill swamps the gain.
std::optional<double> DailyGainOf(std::span<const Weighing> weighings);

// The growth of one animal.
struct AnimalGrowth {
  int weighings = 0;
  std::optional<Weighing> last;
  std::optional<double> dailyGain;
  bool onFarm = false;         // without sale details
  bool fallingBehind = false;  // see HerdGrowth
};

// When an animal on the farm reaches a target weight: already, on a day, after kLastYear, or not
// to be told (its gain unknown, zero or less, or the animal sold).
enum class TargetReach { kUnknown, kReached, kOnDay, kAfterLastYear };

struct TargetDay {
  TargetReach reach = TargetReach::kUnknown;
  std::chrono::sys_days day{};  // for kOnDay
};

// The last weighing's day plus (target - last weight) / daily gain, rounded up to a whole day.
TargetDay TargetDayOf(const AnimalGrowth& growth, double targetKg);

// Why the falling-behind rule names animals or not.
enum class BehindRule {
  kApplied,           // at least kFewestGainsToCompare gains known, their mean above 0
  kTooFewGains,       // fewer animals on the farm with a known gain
  kMeanNotAboveZero,  // their mean gain is 0 or less
};

// The fewest animals on the farm with a known gain whose mean the rule compares with.
inline constexpr int kFewestGainsToCompare = 3;

// The growth of the whole herd. An animal on the farm whose gain is known falls behind when its
// gain is below three quarters of the mean gain of all the animals on the farm with a known gain,
// provided there are kFewestGainsToCompare of them at least and their mean is above 0.
struct HerdGrowth {
  std::vector<AnimalGrowth> animals;  // by the member's place in the herd
  BehindRule rule = BehindRule::kTooFewGains;
  int knownOnFarm = 0;               // animals on the farm with a known gain
  std::optional<double> onFarmMean;  // their mean gain, when there is one
  int fallingBehind = 0;
};

HerdGrowth GrowthOf(MemberView members, const HerdWeighings& weighings);

// The growth of one group of animals (a supplier's, a breed's).
struct GroupGrowth {
  std::string_view label;  // a view of the members' own text, which must outlive it
  int members = 0;
  std::optional<double> meanGain;  // the mean of its animals' known gains
  int fallingBehind = 0;
};

// What the animals are grouped by.
enum class GrowthGroup { kSupplier, kBreed };

// One group per supplier name or breed, in byte order of the names.
std::vector<GroupGrowth> GrowthByGroup(MemberView members, const HerdGrowth& growth,
                                       GrowthGroup by);
