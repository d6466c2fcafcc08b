#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "records/farm_animal.h"
#include "records/herd_rules.h"
#include "records/member_view.h"

// The slots of a herd register, without any dialogue: a number of slots fixed when it is made,
// each holding a record; a slot whose ID is "0" holds no animal and has the empty-slot values.
// The members are slots 0 to a count that its owner keeps. Every change goes through it, so that
// the tally of the IDs held, the number of empty slots and its revision stay right.
class HerdSlots {
 public:
  // All empty; a size below 0 counts as 0.
  explicit HerdSlots(int size);

  [[nodiscard]] int Size() const { return size_; }
  [[nodiscard]] bool IsSlot(int index) const { return index >= 0 && index < size_; }
  // The slot at `index`, which must be in 0..Size-1.
  const FarmAnimal& operator[](int index) const {
    return records_[slotRecord_[static_cast<std::size_t>(index)]];
  }
  // The same, but an index outside 0..Size-1 throws std::out_of_range.
  [[nodiscard]] const FarmAnimal& At(int index) const;
  // Slots 0 to count-1, as they are now (a count outside the slots is taken to their nearest end).
  [[nodiscard]] MemberView Members(int count) const;
  // How many slots hold an animal, wherever they are.
  [[nodiscard]] int Filled() const { return size_ - emptySlots_; }
  // The first of slots 0 to count-1 whose ID is `id`.
  [[nodiscard]] std::optional<int> Find(const std::string& id, int count) const;
  // Goes up with every change to a slot, so that a reader can tell whether the slots changed
  // since it last looked without looking at them.
  [[nodiscard]] std::uint64_t Revision() const { return revision_; }

  // Each of these changes the slot at `index`, which must be in 0..Size-1.
  void Store(int index, const FarmAnimal& record);
  void Empty(int index);
  void SetId(int index, std::string id);
  // Removes the record at `index`; the records up to `last` move down one slot each and slot
  // `last` becomes empty.
  void RemoveShiftingDown(int index, int last);

  // Slot i takes records[i]; every later slot becomes empty. Records beyond the slots are left out.
  void Replace(std::span<const FarmAnimal> records);
  // Slot i takes the other's slot i, or becomes empty where the other has none; the size stays.
  void TakeSlotsOf(const HerdSlots& other);

 private:
  // For changes that leave the slot's ID as it is. Every change to a slot comes through here.
  FarmAnimal& SlotKeepingId(int index) {
    ++revision_;
    return records_[slotRecord_[static_cast<std::size_t>(index)]];
  }
  void Tally(const std::string& id, int change);

  int size_;
  // The records stay where they are; slot i holds records_[slotRecord_[i]]. So a delete moves
  // only record numbers down, never the records themselves.
  std::vector<FarmAnimal> records_;
  std::vector<std::size_t> slotRecord_;
  // How many of all the slots hold each ID, the empty ones apart, so that counting the members
  // and ruling out an unknown ID need no scan.
  AnimalIdTally idTally_;
  int emptySlots_;
  std::uint64_t revision_ = 0;
};
