/*
 * Checks copying and comparing of FarmAnimal records, and the setters called with false, which
 * store the given value without asking or checking. SoldBullock builds an equal, independent
 * record at each call, so a test can change one and compare it with a fresh one.
 */
#include "records/farm_animal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "record_builder.h"

namespace {

FarmAnimal SoldBullock() {
  return RecordBuilder()
      .Id("123456789012")
      .Breed("Hereford")
      .Supplier("Mary Byrne")
      .Cost(900)
      .Sold("01/02/23")
      .WeightOut(500)
      .PricePerKg(2.5F)
      .GrossPrice(1250.0F)
      .SoldFlag(1)
      .Build();
}

TEST(FarmAnimal, AssignmentCopiesEveryFieldAndSharesNothing) {
  const FarmAnimal original = SoldBullock();
  FarmAnimal copy;
  ResetToEmptySlot(copy);
  copy = original;
  EXPECT_TRUE(copy == original);
  copy.setBreed(false, "Angus");
  EXPECT_EQ(original.getBreed(), "Hereford");
  EXPECT_FALSE(copy == original);
}

TEST(FarmAnimal, SelfAssignmentChangesNothing) {
  FarmAnimal record = SoldBullock();
  FarmAnimal& same = record;
  record = same;
  EXPECT_TRUE(record == SoldBullock());
}

TEST(FarmAnimal, AssignmentCopiesSoldFlagWithoutCorrectingIt) {
  FarmAnimal odd = SoldBullock();
  odd.setSellDate(false, "unfilled");
  // The flag must be set after the date, because storing a sell date clears it. The pair is
  // deliberately inconsistent, and the copy has to keep it so.
  odd.setSoldFlag(1);
  FarmAnimal copy;
  copy = odd;
  EXPECT_EQ(copy.getSellDate(), "unfilled");
  EXPECT_EQ(copy.getSoldFlag(), 1);
}

TEST(FarmAnimal, EqualityIsExact) {
  FarmAnimal upper = SoldBullock();
  upper.setBreed(false, "HEreford");
  EXPECT_FALSE(upper == SoldBullock());

  FarmAnimal unsold = SoldBullock();
  unsold.setSoldFlag(0);
  EXPECT_FALSE(unsold == SoldBullock());

  FarmAnimal negativeZero = SoldBullock();
  FarmAnimal positiveZero = SoldBullock();
  negativeZero.setRetailPricePerkg(false, -0.0F);
  negativeZero.setGrossSaleprice(false, -0.0F);
  positiveZero.setRetailPricePerkg(false, 0.0F);
  positiveZero.setGrossSaleprice(false, 0.0F);
  EXPECT_TRUE(negativeZero == positiveZero);

  FarmAnimal notANumber = SoldBullock();
  notANumber.setGrossSaleprice(false, std::numeric_limits<float>::quiet_NaN());
  // NaN is unequal to itself, so a record holding it is not even equal to itself. A shortcut in
  // the comparison for identical addresses would break this.
  EXPECT_FALSE(notANumber == notANumber);
}

TEST(FarmAnimal, StoredSellDateClearsSoldFlagAndStoredPriceTouchesNothingElse) {
  FarmAnimal record = SoldBullock();
  record.setRetailPricePerkg(false, 4.0F);
  // 4.0 times the sell weight of 500 would be 2000; the stored price leaves the 1250 as it was,
  // unlike a typed one.
  EXPECT_EQ(record.getGrossSaleprice(), 1250.0F);
  EXPECT_EQ(record.getSoldFlag(), 1);

  record.setSellDate(false, "unfilled");
  EXPECT_EQ(record.getSellDate(), "unfilled");
  EXPECT_EQ(record.getSoldFlag(), 0);
}

TEST(FarmAnimal, StoredValuesAreNotChecked) {
  FarmAnimal record;
  record.setAnimalid(false, "0");
  record.setInWeight(false, -40);
  record.setSex(false, "");
  record.setSoldFlag(7);
  EXPECT_EQ(record.getAnimalid(), "0");
  EXPECT_EQ(record.getInWeight(), -40);
  EXPECT_EQ(record.getSex(), "");
  EXPECT_EQ(record.getSoldFlag(), 7);
}

}  // namespace
