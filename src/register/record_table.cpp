#include "register/record_table.h"

#include <array>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

#include "records/farm_animal.h"
#include "records/record_fields.h"

namespace {

constexpr std::string_view kHeaderTwoSpaces =
    "AnimalID        Breed       Sex  InWeight(kgs)  Cost    BoughtDate  SellDate  "
    "AverageCostProcesses  Outweight(kgs)  RetailPrice/Kg  GrossSalePrice  SupplierName\n\n";
// Only the search and the slot display write this one: "InWeight(kgs) " with a single space.
constexpr std::string_view kHeaderOneSpace =
    "AnimalID        Breed       Sex  InWeight(kgs) Cost    BoughtDate  SellDate  "
    "AverageCostProcesses  Outweight(kgs)  RetailPrice/Kg  GrossSalePrice  SupplierName\n\n";

// A value of a row and the run of spaces (or the line end) that follows it.
struct RowCell {
  RecordField field;
  std::string_view after;
};

// A row's values in the table's own order. Floats go out in the stream's default
// six-significant-digit form; no width or precision is set.
constexpr std::array kRowCells = {
    RowCell{RecordField::kAnimalId, "   "},
    RowCell{RecordField::kBreed, "     "},
    RowCell{RecordField::kSex, "        "},
    RowCell{RecordField::kWeightIn, "        "},
    RowCell{RecordField::kCost, "     "},
    RowCell{RecordField::kBoughtDate, "   "},
    RowCell{RecordField::kSoldDate, "       "},
    RowCell{RecordField::kProcessingCost, "                  "},
    RowCell{RecordField::kWeightOut, "             "},
    RowCell{RecordField::kPricePerKg, "               "},
    RowCell{RecordField::kGrossSalePrice, "        "},
    RowCell{RecordField::kSupplier, "\n"},
};

void AppendTableRow(std::string& text, const FarmAnimal& record) {
  ForEachPlace<kRowCells.size()>([&text, &record](auto place) {
    constexpr RowCell cell = kRowCells.at(decltype(place)::value);
    AppendFieldText<cell.field>(text, record);
    text += cell.after;
  });
}

// The report's length at most: its strings exactly, each number at its longest. Reserving it keeps
// the report in one piece of memory, and the part shorter numbers leave unused is never touched.
std::size_t LongestReport(MemberView members) {
  std::size_t length = kHeaderTwoSpaces.size();
  for (const FarmAnimal& member : members) {
    ForEachPlace<kRowCells.size()>([&length, &member](auto place) {
      constexpr RowCell cell = kRowCells.at(decltype(place)::value);
      length += LongestFieldText<cell.field>(member) + cell.after.size();
    });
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
