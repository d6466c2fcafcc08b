#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

#include "records/farm_animal.h"

// The rules of a herd that hold wherever its records are kept: in the register, in a herd data
// file, in a spreadsheet. None of them reads or writes the console.

// The most animals a herd may hold: the register's largest size, and so a herd data file's.
inline constexpr int kHerdCapacity = 1000;

// An animal ID is exactly this many digits, leading zeros included.
inline constexpr std::size_t kAnimalIdLength = 12;

// An ID of fewer digits made kAnimalIdLength long with leading zeros: "7" is "000000000007".
// `digits` holds digits alone, at most kAnimalIdLength of them.
std::string AnimalIdWithZeros(std::string_view digits);

// The ID of a slot that holds no animal.
inline constexpr std::string_view kEmptySlotId = "0";

// The text of a date or name that was never entered.
inline constexpr std::string_view kUnfilled = "unfilled";

// Gives a record the values of a slot that holds no animal: ID "0", texts "unfilled", numbers 0.
void ResetToEmptySlot(FarmAnimal& record);

// Makes the record an unsold one: no sell date, sell weight, price, processing cost or gross sale
// price, and the sold flag cleared. The sale values of an animal entered without sales data.
void MakeUnsold(FarmAnimal& record);

// True when the record holds exactly what MakeUnsold leaves, nothing sold about it.
bool IsUnsold(const FarmAnimal& record);

// How many records hold each animal ID. A new member may not take an ID that a member already
// holds: IDs are unique, and only a herd data file written by hand can repeat one.
class AnimalIdTally {
 public:
  void Add(const std::string& id);
  void Remove(const std::string& id);
  [[nodiscard]] bool Holds(const std::string& id) const { return counts_.contains(id); }

 private:
  std::unordered_map<std::string, int> counts_;
};
