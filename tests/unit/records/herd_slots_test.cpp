// The register's slots without its dialogues: the kept tally against a scan, the order of the
// members after a removal, the revision, and filling one set of slots from another.
#include "records/herd_slots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "record_helpers.h"

namespace {

std::vector<std::string> MemberIds(const HerdSlots& slots, int count) {
  std::vector<std::string> ids;
  for (const FarmAnimal& member : slots.Members(count)) {
    ids.push_back(member.getAnimalid());
  }
  return ids;
}

// Filled() and Find() are answered from the tally; they must answer as a scan of the slots would,
// for every count, a count beyond the slots and a negative one included.
void ExpectTheAnswersOfAScan(const HerdSlots& slots, const std::string& step) {
  int filled = 0;
  std::vector<std::string> ids = {"000000000077", "0"};
  for (int slot = 0; slot < slots.Size(); ++slot) {
    ids.push_back(slots[slot].getAnimalid());
    filled += ids.back() == "0" ? 0 : 1;
  }
  EXPECT_EQ(slots.Filled(), filled) << step;
  for (int count = -1; count <= slots.Size() + 1; ++count) {
    for (const std::string& id : ids) {
      std::optional<int> first;
      for (int slot = std::min(count, slots.Size()) - 1; slot >= 0; --slot) {
        first = slots[slot].getAnimalid() == id ? slot : first;
      }
      EXPECT_EQ(slots.Find(id, count), first) << step << ": " << id << " within " << count;
    }
  }
}

TEST(HerdSlots, TallyAnswersAsAScanAndEveryChangeRaisesTheRevision) {
  HerdSlots slots(5);
  ExpectTheAnswersOfAScan(slots, "new");
  const std::vector<std::pair<std::string, std::function<void()>>> steps = {
      {"store", [&] { slots.Store(0, RecordWithId("000000000001")); }},
      {"store a repeated ID", [&] { slots.Store(1, RecordWithId("000000000001")); }},
      {"store beyond the members", [&] { slots.Store(3, RecordWithId("000000000003")); }},
      {"store over a member", [&] { slots.Store(0, RecordWithId("000000000002")); }},
      {"new ID", [&] { slots.SetId(1, "000000000004"); }},
      {"remove", [&] { slots.RemoveShiftingDown(0, 3); }},
      {"empty", [&] { slots.Empty(0); }},
      {"replace", [&] { slots.Replace(std::vector{RecordWithId("000000000005")}); }},
  };
  for (const auto& [step, change] : steps) {
    const std::uint64_t before = slots.Revision();
    change();
    EXPECT_GT(slots.Revision(), before) << step;
    ExpectTheAnswersOfAScan(slots, step);
  }
}

TEST(HerdSlots, RemovalMovesTheLaterMembersDownAndEmptiesTheLast) {
  HerdSlots slots(5);
  slots.Replace(std::vector{RecordWithId("000000000001"), RecordWithId("000000000002"),
                            RecordWithId("000000000003"), RecordWithId("000000000004")});
  const FarmAnimal third = slots[2];
  slots.RemoveShiftingDown(1, 3);
  EXPECT_EQ(MemberIds(slots, 3),
            (std::vector<std::string>{"000000000001", "000000000003", "000000000004"}));
  EXPECT_TRUE(slots[1] == third);
  EXPECT_TRUE(IsEmptySlot(slots[3]));
  EXPECT_TRUE(IsEmptySlot(slots[4]));
  EXPECT_EQ(MemberIds(slots, 99).size(), 5U);
  EXPECT_TRUE(MemberIds(slots, -1).empty());
  EXPECT_THROW(static_cast<void>(slots.At(5)), std::out_of_range);
}

// Slots keep their number whatever they are filled from: the rest are emptied, extras left out.
TEST(HerdSlots, FilledFromOthersKeepTheirSize) {
  HerdSlots small(2);
  small.Replace(std::vector{RecordWithId("000000000001"), RecordWithId("000000000002"),
                            RecordWithId("000000000003")});
  EXPECT_EQ(MemberIds(small, 3), (std::vector<std::string>{"000000000001", "000000000002"}));

  HerdSlots large(3);
  large.Store(2, RecordWithId("000000000009"));
  large.TakeSlotsOf(small);
  EXPECT_EQ(large.Size(), 3);
  EXPECT_EQ(MemberIds(large, 3), (std::vector<std::string>{"000000000001", "000000000002", "0"}));
  EXPECT_TRUE(IsEmptySlot(large[2]));
  EXPECT_EQ(large.Filled(), 2);
  EXPECT_FALSE(large.Find("000000000009", 3));

  small.TakeSlotsOf(large);
  EXPECT_EQ(small.Size(), 2);
  EXPECT_EQ(small.Filled(), 2);
}

TEST(HerdSlots, NegativeSizeIsNoSlots) {
  const HerdSlots none(-4);
  EXPECT_EQ(none.Size(), 0);
  EXPECT_EQ(none.Filled(), 0);
  EXPECT_FALSE(none.Find("0", 1));
}

}  // namespace
