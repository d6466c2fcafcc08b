#include "records/farm_animal.h"

#include <string>
#include <utility>

#include "records/herd_rules.h"

FarmAnimal& FarmAnimal::operator=(const FarmAnimal& RHS) {
  if (this == &RHS) {
    return *this;
  }
  Animalid = RHS.Animalid;
  Cost = RHS.Cost;
  GrossSaleprice = RHS.GrossSaleprice;
  SupplierName = RHS.SupplierName;
  BoughtDate = RHS.BoughtDate;
  SellDate = RHS.SellDate;
  SoldFlag = RHS.SoldFlag;
  InWeight = RHS.InWeight;
  OutWeight = RHS.OutWeight;
  Sex = RHS.Sex;
  RetailPricePerkg = RHS.RetailPricePerkg;
  AvCostProcess = RHS.AvCostProcess;
  Breed = RHS.Breed;
  return *this;
}

bool FarmAnimal::operator==(const FarmAnimal& RHS) const {
  return Animalid == RHS.Animalid && Cost == RHS.Cost && GrossSaleprice == RHS.GrossSaleprice &&
         SupplierName == RHS.SupplierName && BoughtDate == RHS.BoughtDate &&
         SellDate == RHS.SellDate && SoldFlag == RHS.SoldFlag && InWeight == RHS.InWeight &&
         OutWeight == RHS.OutWeight && Sex == RHS.Sex && RetailPricePerkg == RHS.RetailPricePerkg &&
         AvCostProcess == RHS.AvCostProcess && Breed == RHS.Breed;
}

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
