#include "records/herd_rules.h"

#include <cmath>
#include <string>

namespace {

bool IsPlainZero(float value) {
  return value == 0.0F && !std::signbit(value);
}

}  // namespace

void MakeUnsold(FarmAnimal& record) {
  record.setSellDate(false, std::string(kUnfilled));  // also clears the sold flag
  record.setOutWeight(false, 0);
  record.setRetailPricePerkg(false, 0.0F);
  record.setAvCostProcess(false, 0);
  record.setGrossSaleprice(false, 0.0F);
}

bool IsUnsold(const FarmAnimal& record) {
  return record.getSellDate() == kUnfilled && record.getSoldFlag() == 0 &&
         record.getOutWeight() == 0 && record.getAvCostProcess() == 0 &&
         IsPlainZero(record.getRetailPricePerkg()) && IsPlainZero(record.getGrossSaleprice());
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
