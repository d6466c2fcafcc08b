#include <gtest/gtest.h>

#include <string>

#include "console_capture.h"
#include "record_helpers.h"
#include "register/containers.h"

namespace {

const std::string kAlmostFull =
    "You have almost reached the maximum number of animal detail entries allowed\n";
const std::string kFull =
    "You have reached the maximum number of members allowed in the Database\n"
    "Delete enough members to make more space or ask your administrator for assistance\n";
const std::string kVerified = "Count has been verified and is correct\n\n";
const std::string kCorrected =
    "There has been an error in the number of animals recorded in the database which is now "
    "being corrected\n";

TEST(AnimalContainer, NewSlotsAreEmpty) {
  const ProcessClass register5(5);
  EXPECT_EQ(register5.GetSize(), 5);
  for (int slot = 0; slot < 5; ++slot) {
    EXPECT_TRUE(IsEmptySlot(register5.SlotAt(slot)));
  }
  EXPECT_EQ(ProcessClass(0).GetSize(), 0);
}

TEST(AnimalContainer, IfMaxReachedBands) {
  struct Case {
    int size;
    int count;
    std::string printed;
    bool full;
  };
  const Case cases[] = {
      {100, 89, "", false},       {100, 90, kAlmostFull, false}, {100, 98, kAlmostFull, false},
      {100, 99, kFull, true},     {100, 100, kFull, true},       {5, 0, kAlmostFull, false},
      {5, 3, kAlmostFull, false}, {5, 4, kFull, true},           {1, 0, kFull, true},
      {0, 0, kFull, true},
  };
  for (const Case& c : cases) {
    const ConsoleCapture console;
    ProcessClass herd(c.size);
    Counter count;
    count.SetCounter(c.count);
    EXPECT_EQ(herd.IfMaxReached(count), c.full) << c.size << "/" << c.count;
    EXPECT_EQ(console.Output(), c.printed) << c.size << "/" << c.count;
  }
}

TEST(AnimalContainer, InsertNewMemberAppendsAtCount) {
  const ConsoleCapture console;
  ProcessClass herd(6);
  Counter count;
  for (const char* id : {"000000000001", "000000000002", "000000000003", "000000000004"}) {
    FarmAnimal record = RecordWithId(id);
    herd.InsertNewMember(&record, count);
  }
  FarmAnimal fifth = RecordWithId("000000000005");
  herd.InsertNewMember(&fifth, count);
  EXPECT_EQ(count.GetCounter(), 5);
  EXPECT_TRUE(herd.SlotAt(4) == fifth);
  EXPECT_TRUE(IsEmptySlot(herd.SlotAt(5)));
}

TEST(AnimalContainer, InsertNewMemberNeverWritesPastTheLastSlot) {
  const ConsoleCapture console;
  ProcessClass herd(2);
  Counter count;
  count.SetCounter(2);
  FarmAnimal record = RecordWithId("000000000009");
  herd.InsertNewMember(&record, count);
  EXPECT_EQ(count.GetCounter(), 2);
  EXPECT_EQ(console.Output(), "");
}

TEST(AnimalContainer, VerifyCountCountsMembersInEverySlot) {
  const ConsoleCapture console;
  ProcessClass herd(5);
  Counter count;
  FarmAnimal record = RecordWithId("000000000001");
  herd.InsertNewMember(&record, count);
  count.SetCounter(0);
  herd.VerifyCount(count);
  EXPECT_EQ(count.GetCounter(), 1);
  herd.VerifyCount(count);
  EXPECT_EQ(console.Output(),
            "Your new member has now been added to the database\n" + kCorrected + kVerified);
}

TEST(AnimalContainer, SampleFillNeedsAnEmptyContainerOfThreeSlots) {
  const ConsoleCapture console;
  ProcessClass herd(3);
  Counter count;
  herd.Fillcontainer(count);
  EXPECT_EQ(count.GetCounter(), 3);
  EXPECT_EQ(herd.SlotAt(2).getAnimalid(), "000000000003");
  EXPECT_EQ(herd.SlotAt(0).getGrossSaleprice(), 6.1F);
  EXPECT_EQ(herd.SlotAt(0).getSoldFlag(), 0);
  herd.Fillcontainer(count);
  EXPECT_EQ(count.GetCounter(), 3);

  ProcessClass tiny(2);
  Counter none;
  tiny.Fillcontainer(none);
  EXPECT_EQ(none.GetCounter(), 0);
  EXPECT_TRUE(IsEmptySlot(tiny.SlotAt(0)));
  EXPECT_EQ(console.Output(),
            "The container already holds members, sample data can only be added to an empty "
            "container\nThe container is too small for the sample data\n");
}

TEST(AnimalContainer, AssignmentKeepsTargetSize) {
  const ConsoleCapture console;
  ProcessClass small(2);
  Counter count;
  FarmAnimal record = RecordWithId("000000000001");
  small.InsertNewMember(&record, count);
  ProcessClass large(4);
  FarmAnimal other = RecordWithId("000000000007");
  Counter otherCount;
  large.InsertNewMember(&other, otherCount);
  large.InsertNewMember(&other, otherCount);
  large.InsertNewMember(&other, otherCount);
  large = small;
  EXPECT_EQ(large.GetSize(), 4);
  EXPECT_TRUE(large.SlotAt(0) == record);
  EXPECT_TRUE(IsEmptySlot(large.SlotAt(2)));

  const ProcessClass copy(large);
  EXPECT_EQ(copy.GetSize(), 4);
  EXPECT_TRUE(copy.SlotAt(0) == record);
}

}  // namespace
