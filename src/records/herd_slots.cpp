/*
 * Keeps a fixed set of records behind a table of record numbers, so that slots can be reordered
 * without moving records. Each change takes the slot's old ID out of the tally, alters the record
 * and counts the new ID in, with empty slots counted apart. Find relies on those counts to answer
 * without a scan when an ID is held nowhere.
 */
#include "records/herd_slots.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "records/herd_rules.h"

HerdSlots::HerdSlots(int size)
    : size_(std::max(size, 0)),
      records_(static_cast<std::size_t>(size_)),
      slotRecord_(static_cast<std::size_t>(size_)),
      emptySlots_(size_) {
  for (FarmAnimal& record : records_) {
    ResetToEmptySlot(record);
  }
  // Slot i starts on record i; later deletes only reorder these numbers, so each record keeps
  // exactly one slot.
  std::iota(slotRecord_.begin(), slotRecord_.end(), std::size_t{0});
}

const FarmAnimal& HerdSlots::At(int index) const {
  return records_[slotRecord_.at(static_cast<std::size_t>(index))];
}

MemberView HerdSlots::Members(int count) const {
  const auto members = static_cast<std::size_t>(std::clamp(count, 0, size_));
  return {records_, std::span(slotRecord_).first(members)};
}

std::optional<int> HerdSlots::Find(const std::string& id, int count) const {
  // The tally covers all slots, not just the first `count`, so it can rule an ID out but the scan
  // must still confirm it.
  if (id == kEmptySlotId ? emptySlots_ == 0 : !idTally_.Holds(id)) {
    return std::nullopt;
  }
  // Bounded by the size as well, so a count that is out of step can never reach past the slots.
  const int members = std::min(count, size_);
  for (int slot = 0; slot < members; ++slot) {
    if ((*this)[slot].getAnimalid() == id) {
      return slot;
    }
  }
  return std::nullopt;
}

void HerdSlots::Tally(const std::string& id, int change) {
  if (id == kEmptySlotId) {
    emptySlots_ += change;
  } else if (change > 0) {
    idTally_.Add(id);
  } else {
    idTally_.Remove(id);
  }
}

void HerdSlots::Store(int index, const FarmAnimal& record) {
  FarmAnimal& slot = SlotKeepingId(index);
  // Must come before the assignment, which overwrites the old ID.
  Tally(slot.getAnimalid(), -1);
  slot = record;
  Tally(slot.getAnimalid(), +1);
}

void HerdSlots::Empty(int index) {
  FarmAnimal& slot = SlotKeepingId(index);
  Tally(slot.getAnimalid(), -1);
  ResetToEmptySlot(slot);
  ++emptySlots_;
}

void HerdSlots::SetId(int index, std::string id) {
  FarmAnimal& slot = SlotKeepingId(index);
  Tally(slot.getAnimalid(), -1);
  slot.setAnimalid(false, std::move(id));
  Tally(slot.getAnimalid(), +1);
}

void HerdSlots::RemoveShiftingDown(int index, int last) {
  Tally((*this)[index].getAnimalid(), -1);
  const auto first = slotRecord_.begin() + index;
  // Deleting slot 1 with last 3 turns record numbers 0 1 2 3 into 0 2 3 1: the removed record
  // lands in slot 3, where it is emptied for reuse.
  std::rotate(first, first + 1, slotRecord_.begin() + last + 1);
  ResetToEmptySlot(SlotKeepingId(last));
  ++emptySlots_;
}

void HerdSlots::Replace(std::span<const FarmAnimal> records) {
  for (int slot = 0; slot < size_; ++slot) {
    // cmp_less compares the signed slot with the unsigned size by value.
    if (std::cmp_less(slot, records.size())) {
      Store(slot, records[static_cast<std::size_t>(slot)]);
    } else {
      Empty(slot);
    }
  }
}

void HerdSlots::TakeSlotsOf(const HerdSlots& other) {
  for (int slot = 0; slot < size_; ++slot) {
    if (other.IsSlot(slot)) {
      Store(slot, other[slot]);
    } else {
      Empty(slot);
    }
  }
}
