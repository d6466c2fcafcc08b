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

FarmAnimal MakeEmptySlot() {
  FarmAnimal record;
  const std::string unfilled(kUnfilled);
  record.setAnimalid(false, std::string(kEmptySlotId));
  record.setCost(false, 0);
  record.setGrossSaleprice(false, 0.0F);
  record.setSupplierName(false, unfilled);
  record.setBoughtDate(false, unfilled);
  record.setSellDate(false, unfilled);  // also clears the sold flag
  record.setInWeight(false, 0);
  record.setOutWeight(false, 0);
  record.setSex(false, unfilled);
  record.setRetailPricePerkg(false, 0.0F);
  record.setAvCostProcess(false, 0);
  record.setBreed(false, unfilled);
  return record;
}

}  // namespace

// Copied from one record made once: it runs for every slot and every menu pass.
void ResetToEmptySlot(FarmAnimal& record) {
  static const FarmAnimal empty = MakeEmptySlot();
  record = empty;
}
