#include "register/record_table.h"

#include <ostream>

#include "records/farm_animal.h"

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

// Floats go out in the stream's default six-significant-digit form; no width or precision is set.
void WriteTableRow(std::ostream& out, const FarmAnimal& record) {
  out << record.getAnimalid() << "   " << record.getBreed() << "     " << record.getSex()
      << "        " << record.getInWeight() << "        " << record.getCost() << "     "
      << record.getBoughtDate() << "   " << record.getSellDate() << "       "
      << record.getAvCostProcess() << "                  " << record.getOutWeight()
      << "             " << record.getRetailPricePerkg() << "               "
      << record.getGrossSaleprice() << "        " << record.getSupplierName() << "\n";
}
