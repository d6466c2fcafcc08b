#include "register/record_table.h"

#include <ostream>

#include "records/farm_animal.h"
#include "text/number_text.h"

void WriteTableHeader(std::ostream& out, InWeightHeading heading) {
  out << "AnimalID        "
      << "Breed       "
      << "Sex  " << (heading == InWeightHeading::kTwoSpaces ? "InWeight(kgs)  " : "InWeight(kgs) ")
      << "Cost    "
      << "BoughtDate  "
      << "SellDate  "
      << "AverageCostProcesses  "
      << "Outweight(kgs)  "
      << "RetailPrice/Kg  "
      << "GrossSalePrice  "
      << "SupplierName\n\n";
}

void WriteTableRow(std::ostream& out, const FarmAnimal& record) {
  std::string row;
  AppendTableRow(row, record);
  out << row;
}

// Floats go out in the stream's default six-significant-digit form; no width or precision is set.
void AppendTableRow(std::string& text, const FarmAnimal& record) {
  text += record.getAnimalid();
  text += "   ";
  text += record.getBreed();
  text += "     ";
  text += record.getSex();
  text += "        ";
  AppendNumber(text, record.getInWeight());
  text += "        ";
  AppendNumber(text, record.getCost());
  text += "     ";
  text += record.getBoughtDate();
  text += "   ";
  text += record.getSellDate();
  text += "       ";
  AppendNumber(text, record.getAvCostProcess());
  text += "                  ";
  AppendNumber(text, record.getOutWeight());
  text += "             ";
  AppendNumber(text, record.getRetailPricePerkg());
  text += "               ";
  AppendNumber(text, record.getGrossSaleprice());
  text += "        ";
  text += record.getSupplierName();
  text += "\n";
}
