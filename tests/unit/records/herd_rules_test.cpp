/*
 * Checks the rules that tell an empty slot, an unsold animal and a sold one apart, and two helpers
 * for IDs. SoldAnimal gives each test a record with every sale detail filled, which
 * ResetToEmptySlot or MakeUnsold then clears. IsUnsold is the judge afterwards.
 */
#include "records/herd_rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "record_builder.h"
#include "records/farm_animal.h"

namespace {

FarmAnimal SoldAnimal() {
  return RecordBuilder()
      .Supplier("Ann")
      .Sold("05/11/24")
      .Cost(1)
      .ProcessingCost(2)
      .PricePerKg(1.5F)
      .WeightOut(2)
      .GrossPrice(3.0F)
      .SoldFlag(1)
      .Build();
}

TEST(HerdRules, EmptySlotHoldsNoAnimalAndNothingEntered) {
  FarmAnimal record = SoldAnimal();
  ResetToEmptySlot(record);
  EXPECT_EQ(record.getAnimalid(), "0");
  for (const std::string& text : {record.getSex(), record.getBreed(), record.getSupplierName(),
                                  record.getBoughtDate(), record.getSellDate()}) {
    EXPECT_EQ(text, "unfilled");
  }
  EXPECT_EQ(record.getInWeight() + record.getOutWeight() + record.getCost() +
                record.getAvCostProcess() + record.getSoldFlag(),
            0);
  EXPECT_EQ(record.getRetailPricePerkg(), 0.0F);
  EXPECT_EQ(record.getGrossSaleprice(), 0.0F);
  // An empty slot counts as unsold as well, so IsUnsold alone does not show that a slot holds an
  // animal.
  EXPECT_TRUE(IsUnsold(record));
}

TEST(HerdRules, UnsoldIsExactlyWhatMakeUnsoldLeaves) {
  FarmAnimal record = SoldAnimal();
  EXPECT_FALSE(IsUnsold(record));
  MakeUnsold(record);
  EXPECT_TRUE(IsUnsold(record));
  EXPECT_EQ(record.getSoldFlag(), 0);
  EXPECT_EQ(record.getSupplierName(), "Ann");  // the purchase stays as it was
  EXPECT_EQ(record.getCost(), 1);
  record.setGrossSaleprice(false, -0.0F);  // written as "-0", which no unsold animal holds
  // The two zeros compare equal as floats, so the rule has to tell them apart by sign.
  EXPECT_FALSE(IsUnsold(record));
}

// The five sale details, each of which alone is something of a sale.
TEST(HerdRules, AnySaleDetailAloneMakesAnAnimalSold) {
  struct Case {
    const char* detail;
    std::function<void(FarmAnimal&)> enter;
  };
  // Each detail is entered alone on a record just made unsold, so a rule that overlooked one of
  // them would fail for that case and name it.
  for (const Case& c : {
           Case{"processing cost", [](FarmAnimal& r) { r.setAvCostProcess(false, 1); }},
           Case{"price per kg", [](FarmAnimal& r) { r.setRetailPricePerkg(false, 0.5F); }},
           Case{"sold date", [](FarmAnimal& r) { r.setSellDate(false, "05/11/24"); }},
           Case{"weight out", [](FarmAnimal& r) { r.setOutWeight(false, 1); }},
           Case{"gross sale price", [](FarmAnimal& r) { r.setGrossSaleprice(false, 0.5F); }},
       }) {
    FarmAnimal record = SoldAnimal();
    MakeUnsold(record);
    c.enter(record);
    EXPECT_FALSE(IsUnsold(record)) << c.detail;
    // The second call shows that the same detail is also cleared again, so IsUnsold and MakeUnsold
    // cover the same fields.
    MakeUnsold(record);
    EXPECT_TRUE(IsUnsold(record)) << c.detail;
  }
  FarmAnimal flagged = SoldAnimal();
  MakeUnsold(flagged);
  // The flag counts by itself too: with no date, weight or price, a 1 here is enough to make the
  // animal not unsold.
  flagged.setSoldFlag(1);
  EXPECT_FALSE(IsUnsold(flagged));
}

TEST(HerdRules, IdTallyCountsEveryHolder) {
  AnimalIdTally ids;
  ids.Add("000000000001");
  ids.Add("000000000001");
  // Takes away one of the two holders, so the ID is still held until the second removal.
  ids.Remove("000000000001");
  EXPECT_TRUE(ids.Holds("000000000001"));
  ids.Remove("000000000001");
  EXPECT_FALSE(ids.Holds("000000000001"));
}

TEST(HerdRules, AnIdIsPaddedWithZerosToItsLength) {
  // Eleven zeros go in front of the 7 to make twelve digits; an ID that already has twelve is
  // returned unchanged.
  EXPECT_EQ(AnimalIdWithZeros("7"), "000000000007");
  EXPECT_EQ(AnimalIdWithZeros("123456789012"), "123456789012");
}

}  // namespace
