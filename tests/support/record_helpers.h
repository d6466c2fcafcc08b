#pragma once

#include <string>

#include "records/farm_animal.h"
#include "records/herd_rules.h"

// A record with the values of a slot that holds no animal.
inline FarmAnimal EmptyRecord() {
  FarmAnimal record;
  ResetToEmptySlot(record);
  return record;
}

// An empty record that carries `id`; enough for the register's lookups by ID.
inline FarmAnimal RecordWithId(const std::string& id) {
  FarmAnimal record = EmptyRecord();
  record.setAnimalid(false, id);
  return record;
}

inline bool IsEmptySlot(const FarmAnimal& slot) {
  return slot == EmptyRecord();
}
