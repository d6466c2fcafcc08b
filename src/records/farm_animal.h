#pragma once

#include <string>

// One animal's record: identity, purchase, sale and costs. Each setter either stores the value it
// is given (setby false) or asks for the value at the console until it is acceptable (setby true).
class FarmAnimal {
 public:
  FarmAnimal() = default;
  FarmAnimal(const FarmAnimal&) = default;
  FarmAnimal(FarmAnimal&&) = default;
  FarmAnimal& operator=(FarmAnimal&&) = default;
  ~FarmAnimal() = default;

  // Copies every field as it is, sold flag included; no setter side effects.
  FarmAnimal& operator=(const FarmAnimal&) = default;
  // Every field equal: strings byte for byte, floats by value (0.0 == -0.0, NaN never).
  bool operator==(const FarmAnimal&) const = default;

  [[nodiscard]] const std::string& getAnimalid() const { return Animalid; }
  [[nodiscard]] int getInWeight() const { return InWeight; }
  [[nodiscard]] int getOutWeight() const { return OutWeight; }
  [[nodiscard]] int getCost() const { return Cost; }
  [[nodiscard]] int getAvCostProcess() const { return AvCostProcess; }
  [[nodiscard]] const std::string& getSex() const { return Sex; }
  [[nodiscard]] const std::string& getBreed() const { return Breed; }
  [[nodiscard]] const std::string& getSupplierName() const { return SupplierName; }
  [[nodiscard]] const std::string& getBoughtDate() const { return BoughtDate; }
  [[nodiscard]] float getRetailPricePerkg() const { return RetailPricePerkg; }
  [[nodiscard]] float getGrossSaleprice() const { return GrossSaleprice; }
  [[nodiscard]] const std::string& getSellDate() const { return SellDate; }
  [[nodiscard]] int getSoldFlag() const { return SoldFlag; }

  void setAnimalid(bool setby, std::string id);
  void setInWeight(bool setby, int theInWeight);
  void setOutWeight(bool setby, int theOutWeight);
  void setCost(bool setby, int cost);
  void setAvCostProcess(bool setby, int theAvCostProcess);
  void setSex(bool setby, std::string theSex);
  int setBreed(bool setby, std::string theBreed);
  int setSupplierName(bool setby, std::string suppname);
  void setBoughtDate(bool setby, std::string BDate);
  // Typed at the console, it also derives the gross sale price and marks the animal sold.
  void setRetailPricePerkg(bool setby, float theRetailPricePerkg);
  void setGrossSaleprice(bool setby, float Grosssaleprice);
  // Stored without a prompt, it also clears the sold flag.
  void setSellDate(bool setby, std::string SDate);
  void setSoldFlag(int thesoldflag) { SoldFlag = thesoldflag; }

  // The gross sale price of an animal sold at `pricePerKg`, as the price entry derives it.
  static float DeriveGrossSalePrice(int outWeight, float pricePerKg);

  // Checks of typed text. ASCII digits and letters only; they do not look at the record.
  static bool CheckIfAnimalIdIsValid(const std::string& AnimalId);
  static bool CheckIfStringIsValid(const std::string& name);
  static bool CheckIfDateIsValid(const std::string& Date);
  static bool CheckIfSexIsValid(const std::string& Sex);
  // A sale year as the totals take it, "/yy" (IsYearKey); also shows the length of what was
  // typed, on a line of its own after a blank line.
  static bool CheckIfYearIsValid(const std::string& Year);

 private:
  std::string Animalid;
  int InWeight = 0;
  int OutWeight = 0;
  int Cost = 0;
  int AvCostProcess = 0;
  std::string Sex;
  std::string Breed;
  std::string SupplierName;
  std::string BoughtDate;
  float RetailPricePerkg = 0.0F;
  float GrossSaleprice = 0.0F;
  std::string SellDate;
  int SoldFlag = 0;
};
