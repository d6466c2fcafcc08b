#pragma once

#include <string>
#include <utility>

#include "records/farm_animal.h"
#include "records/herd_rules.h"

// Builds a record for a test, naming only the fields the test is about: it starts from the
// values of an empty slot, and Build() gives the sold flag after the sell date (which clears it).
//   const FarmAnimal bullock = RecordBuilder().Id("123456789012").Supplier("Mary Byrne").Build();
class RecordBuilder {
 public:
  RecordBuilder() { ResetToEmptySlot(record_); }

  RecordBuilder& Id(std::string id) { return Set(&FarmAnimal::setAnimalid, std::move(id)); }
  RecordBuilder& Supplier(std::string name) {
    record_.setSupplierName(false, std::move(name));
    return *this;
  }
  RecordBuilder& Bought(std::string date) {
    return Set(&FarmAnimal::setBoughtDate, std::move(date));
  }
  RecordBuilder& Breed(std::string breed) {
    record_.setBreed(false, std::move(breed));
    return *this;
  }
  RecordBuilder& Sex(std::string sex) { return Set(&FarmAnimal::setSex, std::move(sex)); }
  RecordBuilder& Cost(int cost) { return Set(&FarmAnimal::setCost, cost); }
  RecordBuilder& WeightIn(int kg) { return Set(&FarmAnimal::setInWeight, kg); }
  RecordBuilder& ProcessingCost(int cost) { return Set(&FarmAnimal::setAvCostProcess, cost); }
  RecordBuilder& PricePerKg(float price) { return Set(&FarmAnimal::setRetailPricePerkg, price); }
  RecordBuilder& Sold(std::string date) { return Set(&FarmAnimal::setSellDate, std::move(date)); }
  RecordBuilder& SoldFlag(int flag) {
    soldFlag_ = flag;
    return *this;
  }
  RecordBuilder& WeightOut(int kg) { return Set(&FarmAnimal::setOutWeight, kg); }
  RecordBuilder& GrossPrice(float price) { return Set(&FarmAnimal::setGrossSaleprice, price); }

  [[nodiscard]] FarmAnimal Build() const {
    FarmAnimal record = record_;
    record.setSoldFlag(soldFlag_);
    return record;
  }

 private:
  template <typename Value>
  RecordBuilder& Set(void (FarmAnimal::*setter)(bool, Value), Value value) {
    (record_.*setter)(false, std::move(value));
    return *this;
  }

  FarmAnimal record_;
  int soldFlag_ = 0;
};
