#include "report/growth_figures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "record_builder.h"
#include "records/farm_animal.h"
#include "records/herd_rules.h"
#include "report/weighings.h"

namespace {

using std::chrono::days;
using std::chrono::sys_days;

constexpr sys_days kJan1{std::chrono::year{2024} / 1 / 1};

Weighing On(int day, double kg) {
  return {kJan1 + days{day}, kg};
}

// An animal bought on 01/01/24 at `inKg`, still on the farm.
FarmAnimal OnFarm(int inKg = 300, std::string breed = "Angus") {
  FarmAnimal animal = RecordBuilder()
                          .Supplier("Ann")
                          .Breed(std::move(breed))
                          .Bought("01/01/24")
                          .WeightIn(inKg)
                          .Build();
  MakeUnsold(animal);
  return animal;
}

FarmAnimal Sold(const std::string& bought, int inKg, const std::string& sold, int outKg) {
  return RecordBuilder()
      .Supplier("Ann")
      .Bought(bought)
      .WeightIn(inKg)
      .Sold(sold)
      .SoldFlag(1)
      .WeightOut(outKg)
      .Build();
}

std::vector<std::pair<int, double>> DaysAndKg(const std::vector<Weighing>& weighings) {
  std::vector<std::pair<int, double>> shown;
  for (const Weighing& weighing : weighings) {
    shown.emplace_back((weighing.day - kJan1).count(), weighing.kg);
  }
  return shown;
}

TEST(GrowthFigures, TheWeightsInAndOutAreWeighingsUnlessAFileWeighedThatDay) {
  using Shown = std::vector<std::pair<int, double>>;
  const FarmAnimal sold = Sold("01/01/24", 300, "31/01/24", 345);
  EXPECT_EQ(DaysAndKg(WeighingsOf(sold, {})), (Shown{{0, 300}, {30, 345}}));
  const std::vector<Weighing> files = {On(0, 297.5), On(10, 312), On(30, 341)};
  EXPECT_EQ(DaysAndKg(WeighingsOf(sold, files)), (Shown{{0, 297.5}, {10, 312}, {30, 341}}));
  // A weight of 0 or one no animal weighs, or a date that names no day, is no weighing; a
  // file's weighings stay.
  EXPECT_EQ(DaysAndKg(WeighingsOf(Sold("01/01/24", 0, "31/02/24", 345), {})), Shown{});
  EXPECT_EQ(DaysAndKg(WeighingsOf(Sold("01/01/24", 2000, "31/01/24", 2001), {})),
            (Shown{{0, 2000}}));
  EXPECT_EQ(DaysAndKg(WeighingsOf(Sold("##/##/##", 300, "31/01/24", 0), files)),
            (Shown{{0, 297.5}, {10, 312}, {30, 341}}));
  // Bought and sold on one day: one weighing that day, the weight out.
  EXPECT_EQ(DaysAndKg(WeighingsOf(Sold("01/01/24", 300, "01/01/24", 310), {})), (Shown{{0, 310}}));
}

TEST(GrowthFigures, TheDailyGainIsTheLeastSquaresSlopeOverFourteenDaysOrMore) {
  // Over 13 days there is no gain; over 14 there is.
  EXPECT_EQ(DailyGainOf(std::vector{On(0, 300), On(13, 313)}), std::nullopt);
  EXPECT_EQ(DailyGainOf(std::vector{On(0, 300), On(14, 314)}), 1.0);
  EXPECT_EQ(DailyGainOf(std::vector<Weighing>{}), std::nullopt);
  EXPECT_EQ(DailyGainOf(std::vector{On(5, 300)}), std::nullopt);
  // Days 0, 10, 20, 30: mean day 15, mean weight 316.5; the sum of the products of the
  // deviations is 570 and of the squares of the days' 500, so 1.14 kg a day, not the 1.2 of the
  // first and last weighings alone.
  const std::optional<double> gain =
      DailyGainOf(std::vector{On(0, 300), On(10, 312), On(20, 318), On(30, 336)});
  ASSERT_TRUE(gain);
  EXPECT_NEAR(*gain, 1.14, 1e-12);
  // A file's weighing on the bought day takes the place of the weight in, and counts in the gain.
  const FarmAnimal sold = Sold("01/01/24", 290, "31/01/24", 336);
  EXPECT_NEAR(*DailyGainOf(WeighingsOf(sold, std::vector{On(0, 300), On(10, 312), On(20, 318)})),
              1.14, 1e-12);
  // A loss of weight is a gain below zero.
  EXPECT_EQ(DailyGainOf(std::vector{On(0, 300), On(20, 290)}), -0.5);
}

TEST(GrowthFigures, TheTargetDayIsRoundedUpAndBoundedByTheHerdsYears) {
  const auto growth = [](double lastKg, std::optional<double> gain, int lastDay = 40) {
    return AnimalGrowth{
        .weighings = 2, .last = On(lastDay, lastKg), .dailyGain = gain, .onFarm = true};
  };
  struct Case {
    AnimalGrowth growth;
    TargetReach reach;
    int day;  // from 01/01/24, for kOnDay
  };
  const std::vector<Case> cases = {
      {growth(500, 1.25), TargetReach::kOnDay, 40 + 80},  // 100 kg at 1.25: 80 days exactly
      {growth(500, 1.5), TargetReach::kOnDay, 40 + 67},   // 66.7 days: the 67th
      {growth(600, 1.5), TargetReach::kReached, 0},
      {growth(640, std::nullopt), TargetReach::kReached, 0},
      {growth(599.9, 0.001), TargetReach::kOnDay, 40 + 100},
      {growth(500, std::nullopt), TargetReach::kUnknown, 0},
      {growth(500, 0.0), TargetReach::kUnknown, 0},
      {growth(500, -0.3), TargetReach::kUnknown, 0},
      {growth(100, 0.001), TargetReach::kAfterLastYear, 0},
      {AnimalGrowth{}, TargetReach::kUnknown, 0},
      {AnimalGrowth{.weighings = 2, .last = On(40, 500), .dailyGain = 1.0, .onFarm = false},
       TargetReach::kUnknown, 0},  // sold: no target
  };
  for (std::size_t index = 0; index < cases.size(); ++index) {
    SCOPED_TRACE(index);
    const Case& c = cases[index];
    const TargetDay target = TargetDayOf(c.growth, 600);
    EXPECT_EQ(target.reach, c.reach);
    if (c.reach == TargetReach::kOnDay) {
      EXPECT_EQ((target.day - kJan1).count(), c.day);
    }
  }
  // The last day the herd's years hold, and the day after it.
  const sys_days lastDay{std::chrono::year{2099} / 12 / 31};
  const AnimalGrowth late{
      .weighings = 2, .last = Weighing{lastDay - days{10}, 590}, .dailyGain = 1, .onFarm = true};
  EXPECT_EQ(TargetDayOf(late, 600).day, lastDay);
  EXPECT_EQ(TargetDayOf(late, 601).reach, TargetReach::kAfterLastYear);
}

// A herd whose animals on the farm gain `onFarm` kg a day (none: weighed too briefly), with a sold
// animal that gains 0.1 beside them.
struct HerdCase {
  std::vector<std::optional<double>> onFarm;
  BehindRule rule;
  std::vector<bool> behind;
};

TEST(GrowthFigures, AnimalsOnTheFarmFallBehindBelowThreeQuartersOfTheirMean) {
  const std::vector<HerdCase> cases = {
      // Mean 4/3: three quarters of it is 1, which is not below.
      {{1.0, 2.0, 1.0}, BehindRule::kApplied, {false, false, false}},
      {{1.0, 2.0, 0.99}, BehindRule::kApplied, {false, false, true}},
      {{2.0, 2.0, 0.5, std::nullopt}, BehindRule::kApplied, {false, false, true, false}},
      {{2.0, 0.1, std::nullopt}, BehindRule::kTooFewGains, {false, false, false}},
      {{}, BehindRule::kTooFewGains, {}},
      {{1.0, -1.0, 0.0}, BehindRule::kMeanNotAboveZero, {false, false, false}},
      {{-1.0, -2.0, -0.5}, BehindRule::kMeanNotAboveZero, {false, false, false}},
  };
  for (const HerdCase& c : cases) {
    std::vector<FarmAnimal> herd;
    HerdWeighings weighings{.given = true, .byMember = {}};
    for (const std::optional<double>& gain : c.onFarm) {
      herd.push_back(OnFarm(300));
      // Weighed 20 days after the purchase, or 10 for no gain.
      const int day = gain ? 20 : 10;
      weighings.byMember.push_back({On(day, 300 + (gain.value_or(1) * day))});
    }
    herd.push_back(Sold("01/01/24", 300, "21/01/24", 302));
    weighings.byMember.emplace_back();
    const HerdGrowth growth = GrowthOf(herd, weighings);
    EXPECT_EQ(growth.rule, c.rule) << ::testing::PrintToString(c.onFarm);
    std::vector<bool> behind;
    int count = 0;
    for (std::size_t place = 0; place < c.onFarm.size(); ++place) {
      behind.push_back(growth.animals[place].fallingBehind);
      count += growth.animals[place].fallingBehind ? 1 : 0;
    }
    EXPECT_EQ(behind, c.behind) << ::testing::PrintToString(c.onFarm);
    EXPECT_EQ(growth.fallingBehind, count);
    EXPECT_FALSE(growth.animals.back().onFarm);
    EXPECT_FALSE(growth.animals.back().fallingBehind);
  }
}

TEST(GrowthFigures, AGroupsGainIsTheMeanOfItsAnimalsGainsNotOfItsTotalWeight) {
  // Two Angus each gaining 1 kg a day, weighed on different days: the weights of the group added
  // up day by day would rise by hundreds of kilograms (the second first weighed on day 20).
  std::vector<FarmAnimal> herd = {OnFarm(300), OnFarm(0), OnFarm(400, "Hereford"),
                                  OnFarm(400, "Hereford"), OnFarm(0, "Limousin")};
  const HerdWeighings weighings{
      .given = true,
      .byMember = {{On(20, 320)}, {On(20, 500), On(40, 520)}, {On(30, 430)}, {On(30, 406)}, {}}};
  const HerdGrowth growth = GrowthOf(herd, weighings);
  ASSERT_TRUE(growth.onFarmMean);
  EXPECT_NEAR(*growth.onFarmMean, (1 + 1 + 1 + 0.2) / 4, 1e-12);
  const std::vector<GroupGrowth> breeds = GrowthByGroup(herd, growth, GrowthGroup::kBreed);
  ASSERT_EQ(breeds.size(), 3U);
  EXPECT_EQ(breeds[0].label, "Angus");
  EXPECT_EQ(breeds[0].members, 2);
  EXPECT_NEAR(breeds[0].meanGain.value_or(0), 1.0, 1e-12);
  EXPECT_EQ(breeds[0].fallingBehind, 0);
  EXPECT_EQ(breeds[1].label, "Hereford");
  EXPECT_NEAR(breeds[1].meanGain.value_or(0), 0.6, 1e-12);
  EXPECT_EQ(breeds[1].fallingBehind, 1);
  EXPECT_EQ(breeds[2].label, "Limousin");
  EXPECT_EQ(breeds[2].meanGain, std::nullopt);
  const std::vector<GroupGrowth> suppliers = GrowthByGroup(herd, growth, GrowthGroup::kSupplier);
  ASSERT_EQ(suppliers.size(), 1U);
  EXPECT_EQ(suppliers[0].members, 5);
  EXPECT_EQ(suppliers[0].fallingBehind, 1);
}

}  // namespace
