#include "report/growth_figures.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "records/farm_animal.h"
#include "records/herd_dates.h"
#include "records/herd_rules.h"
#include "records/member_view.h"
#include "report/herd_figures.h"
#include "report/weighings.h"

namespace {

// A day a date of the herd names, with the weight of that day when it is a weighing: one that no
// animal weighs is a mistake, which would flatten every other line of the chart.
std::optional<Weighing> RecordWeighing(std::string_view date, int kg) {
  const auto day = CalendarDay(date);
  if (kg <= 0 || kg > kHeaviestKg || !day) {
    return std::nullopt;
  }
  return Weighing{std::chrono::sys_days{*day}, static_cast<double>(kg)};
}

bool HasDay(std::span<const Weighing> weighings, std::chrono::sys_days day) {
  return std::ranges::any_of(weighings, [day](const Weighing& w) { return w.day == day; });
}

// A quotient this close above a whole number is taken as that number, so that a gain that is
// exact on paper but not in binary does not put the day a day later.
constexpr double kNearlyWhole = 1e-9;

// The day an animal's last weighing would reach `targetKg` at its gain; the gain above 0.
TargetDay DayAtGain(const Weighing& last, double gain, double targetKg) {
  const std::chrono::sys_days lastDay{std::chrono::year{kLastYear} / 12 / 31};
  const double days = std::ceil(((targetKg - last.kg) / gain) - kNearlyWhole);
  if (!std::isfinite(days) || days > static_cast<double>((lastDay - last.day).count())) {
    return {.reach = TargetReach::kAfterLastYear};
  }
  return {.reach = TargetReach::kOnDay,
          .day = last.day + std::chrono::days{static_cast<int>(days)}};
}

// Names the animals on the farm that fall behind, once their mean is known.
void MarkFallingBehind(HerdGrowth& growth) {
  double sum = 0;
  for (const AnimalGrowth& animal : growth.animals) {
    if (animal.onFarm && animal.dailyGain) {
      ++growth.knownOnFarm;
      sum += *animal.dailyGain;
    }
  }
  if (growth.knownOnFarm == 0) {
    return;
  }
  const double count = growth.knownOnFarm;
  growth.onFarmMean = sum / count;
  if (growth.knownOnFarm < kFewestGainsToCompare) {
    growth.rule = BehindRule::kTooFewGains;
    return;
  }
  if (*growth.onFarmMean <= 0) {
    growth.rule = BehindRule::kMeanNotAboveZero;
    return;
  }
  growth.rule = BehindRule::kApplied;
  for (AnimalGrowth& animal : growth.animals) {
    // Below 3/4 of sum / count, without dividing: a gain of exactly three quarters is not below.
    animal.fallingBehind =
        animal.onFarm && animal.dailyGain && *animal.dailyGain * 4 * count < 3 * sum;
    growth.fallingBehind += animal.fallingBehind ? 1 : 0;
  }
}

std::string_view GroupLabel(const FarmAnimal& member, GrowthGroup by) {
  return by == GrowthGroup::kSupplier ? std::string_view(member.getSupplierName())
                                      : std::string_view(member.getBreed());
}

}  // namespace

std::vector<Weighing> WeighingsOf(const FarmAnimal& member, std::span<const Weighing> fromFiles) {
  std::vector<Weighing> weighings(fromFiles.begin(), fromFiles.end());
  const std::optional<Weighing> in = RecordWeighing(member.getBoughtDate(), member.getInWeight());
  const std::optional<Weighing> out = RecordWeighing(member.getSellDate(), member.getOutWeight());
  if (in && !HasDay(fromFiles, in->day) && !(out && out->day == in->day)) {
    weighings.push_back(*in);
  }
  if (out && !HasDay(fromFiles, out->day)) {
    weighings.push_back(*out);
  }
  std::ranges::stable_sort(weighings, {}, &Weighing::day);
  return weighings;
}

std::optional<double> DailyGainOf(std::span<const Weighing> weighings) {
  if (weighings.empty() ||
      (weighings.back().day - weighings.front().day).count() < kShortestGainSpan) {
    return std::nullopt;
  }
  // Days counted from the first weighing, so that the sums stay small and exact.
  const auto count = static_cast<double>(weighings.size());
  double sumDays = 0;
  double sumKg = 0;
  for (const Weighing& weighing : weighings) {
    sumDays += static_cast<double>((weighing.day - weighings.front().day).count());
    sumKg += weighing.kg;
  }
  const double meanDay = sumDays / count;
  const double meanKg = sumKg / count;
  double products = 0;
  double squares = 0;
  for (const Weighing& weighing : weighings) {
    const double day =
        static_cast<double>((weighing.day - weighings.front().day).count()) - meanDay;
    products += day * (weighing.kg - meanKg);
    squares += day * day;
  }
  return products / squares;
}

TargetDay TargetDayOf(const AnimalGrowth& growth, double targetKg) {
  if (!growth.onFarm) {
    return {};
  }
  if (growth.last && growth.last->kg >= targetKg) {
    return {.reach = TargetReach::kReached};
  }
  if (!growth.last || !growth.dailyGain || *growth.dailyGain <= 0) {
    return {};
  }
  return DayAtGain(*growth.last, *growth.dailyGain, targetKg);
}

HerdGrowth GrowthOf(MemberView members, const HerdWeighings& weighings) {
  HerdGrowth growth;
  growth.animals.reserve(members.size());
  for (std::size_t place = 0; place < members.size(); ++place) {
    const FarmAnimal& member = members[place];
    const std::span<const Weighing> fromFiles =
        place < weighings.byMember.size() ? std::span<const Weighing>(weighings.byMember[place])
                                          : std::span<const Weighing>();
    const std::vector<Weighing> all = WeighingsOf(member, fromFiles);
    AnimalGrowth animal;
    animal.weighings = static_cast<int>(all.size());
    if (!all.empty()) {
      animal.last = all.back();
    }
    animal.dailyGain = DailyGainOf(all);
    animal.onFarm = IsUnsold(member);
    growth.animals.push_back(animal);
  }
  MarkFallingBehind(growth);
  return growth;
}

std::vector<GroupGrowth> GrowthByGroup(MemberView members, const HerdGrowth& growth,
                                       GrowthGroup by) {
  struct Sums {
    GroupGrowth group;
    double gains = 0;
    int known = 0;
  };
  std::map<std::string_view, Sums> groups;
  for (std::size_t place = 0; place < members.size() && place < growth.animals.size(); ++place) {
    const AnimalGrowth& animal = growth.animals[place];
    Sums& sums = groups[GroupLabel(members[place], by)];
    ++sums.group.members;
    sums.group.fallingBehind += animal.fallingBehind ? 1 : 0;
    if (animal.dailyGain) {
      sums.gains += *animal.dailyGain;
      ++sums.known;
    }
  }
  std::vector<GroupGrowth> result;
  result.reserve(groups.size());
  for (auto& [label, sums] : groups) {
    sums.group.label = label;
    if (sums.known > 0) {
      sums.group.meanGain = sums.gains / sums.known;
    }
    result.push_back(sums.group);
  }
  return result;
}
