#include "register/record_table.h"

#include <ostream>

#include "records/farm_animal.h"
#include "text/number_text.h"

namespace {

constexpr std::string_view kHeaderTwoSpaces =
    "AnimalID        Breed       Sex  InWeight(kgs)  Cost    BoughtDate  SellDate  "
    "AverageCostProcesses  Outweight(kgs)  RetailPrice/Kg  GrossSalePrice  SupplierName\n\n";
// Only the search and the slot display write this one: "InWeight(kgs) " with a single space.
constexpr std::string_view kHeaderOneSpace =
    "AnimalID        Breed       Sex  InWeight(kgs) Cost    BoughtDate  SellDate  "
    "AverageCostProcesses  Outweight(kgs)  RetailPrice/Kg  GrossSalePrice  SupplierName\n\n";

// The spaces between the values of a row, and the numbers in it.
constexpr std::size_t kRowSpacesAndLineEnd = 94;
constexpr std::size_t kRowNumbers = 6;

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

// The report's length at most: its strings exactly, each number at its longest. Reserving it keeps
// the report in one piece of memory, and the part shorter numbers leave unused is never touched.
std::size_t LongestReport(MemberView members) {
  std::size_t length = kHeaderTwoSpaces.size();
  for (const FarmAnimal& member : members) {
    length += kRowSpacesAndLineEnd + (kRowNumbers * kLongestNumberText) +
              member.getAnimalid().size() + member.getBreed().size() + member.getSex().size() +
              member.getBoughtDate().size() + member.getSellDate().size() +
              member.getSupplierName().size();
  }
  return length;
}

}  // namespace

std::string_view TableHeader(InWeightHeading heading) {
  return heading == InWeightHeading::kTwoSpaces ? kHeaderTwoSpaces : kHeaderOneSpace;
}

void WriteTableHeader(std::ostream& out, InWeightHeading heading) {
  out << TableHeader(heading);
}

void WriteTableRow(std::ostream& out, const FarmAnimal& record) {
  std::string row;
  AppendTableRow(row, record);
  out << row;
}

std::string ReportText(MemberView members) {
  std::string text;
  text.reserve(LongestReport(members));
  text += kHeaderTwoSpaces;
  for (const FarmAnimal& member : members) {
    AppendTableRow(text, member);
  }
  return text;
}
