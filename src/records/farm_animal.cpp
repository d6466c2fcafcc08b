#include "records/farm_animal.h"

#include <string>
#include <utility>

#include "records/herd_rules.h"

namespace {

// No animal and nothing bought, and unsold as an animal entered without sale details is.
FarmAnimal MakeEmptySlot() {
  FarmAnimal record;
  const std::string unfilled(kUnfilled);
  record.setAnimalid(false, std::string(kEmptySlotId));
  record.setCost(false, 0);
  record.setSupplierName(false, unfilled);
  record.setBoughtDate(false, unfilled);
  record.setInWeight(false, 0);
  record.setSex(false, unfilled);
  record.setBreed(false, unfilled);
  MakeUnsold(record);
  return record;
}

}  // namespace

// Copied from one record made once: it runs for every slot and every menu pass.
void ResetToEmptySlot(FarmAnimal& record) {
  static const FarmAnimal empty = MakeEmptySlot();
  record = empty;
}
