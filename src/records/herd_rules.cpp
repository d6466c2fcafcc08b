#include "records/herd_rules.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "records/record_fields.h"

namespace {

bool IsPlainZero(float value) {
  return value == 0.0F && !std::signbit(value);
}

// The text of a field that holds nothing: the empty slot's ID, "unfilled" for every other text.
std::string_view NothingText(const FieldRow& row) {
  return row.value == FieldValue::kAnimalId ? kEmptySlotId : kUnfilled;
}

// What a field holds while nothing of it is entered.
bool HoldsNothing(const FieldRow& row, const FarmAnimal& record) {
  switch (row.kind) {
    case FieldKind::kWord:
    case FieldKind::kLine: return (record.*row.text)() == NothingText(row);
    case FieldKind::kWhole: return (record.*row.whole)() == 0;
    case FieldKind::kDecimal: return IsPlainZero((record.*row.decimal)());
  }
  return false;
}

void StoreNothing(const FieldRow& row, FarmAnimal& record) {
  switch (row.kind) {
    case FieldKind::kWord:
    case FieldKind::kLine:
      row.setText(record, std::string(NothingText(row)));  // the sold date's clears the sold flag
      return;
    case FieldKind::kWhole: row.setWhole(record, 0); return;
    case FieldKind::kDecimal: row.setDecimal(record, 0.0F); return;
  }
}

// No animal and nothing bought, and unsold as an animal entered without sale details is: every
// field holds nothing.
FarmAnimal MakeEmptySlot() {
  FarmAnimal record;
  for (const FieldRow& row : kRecordFields) {
    StoreNothing(row, record);
  }
  return record;
}

}  // namespace

// Copied from one record made once: it runs for every slot and every menu pass.
void ResetToEmptySlot(FarmAnimal& record) {
  static const FarmAnimal empty = MakeEmptySlot();
  record = empty;
}

std::string AnimalIdWithZeros(std::string_view digits) {
  return std::string(kAnimalIdLength - std::min(digits.size(), kAnimalIdLength), '0')
      .append(digits);
}

void MakeUnsold(FarmAnimal& record) {
  for (const FieldRow& row : kRecordFields) {
    if (row.saleDetail) {
      StoreNothing(row, record);
    }
  }
}

bool IsUnsold(const FarmAnimal& record) {
  return record.getSoldFlag() == 0 &&
         std::ranges::all_of(kRecordFields, [&record](const FieldRow& row) {
           return !row.saleDetail || HoldsNothing(row, record);
         });
}

void AnimalIdTally::Add(const std::string& id) {
  ++counts_[id];
}

void AnimalIdTally::Remove(const std::string& id) {
  const auto entry = counts_.find(id);
  if (entry != counts_.end() && --entry->second == 0) {
    counts_.erase(entry);
  }
}
