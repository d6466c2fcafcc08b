#include "register/record_table.h"

#include <array>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

#include "records/farm_animal.h"
#include "records/record_fields.h"

namespace {

// A column of the table: its heading; the width the heading row gives it, the heading and the
// spaces after it; and the spaces after its value in a row. A value is written at its natural
// length, never padded, so the columns of the rows do not line up with the headings. The last
// column ends the line, and the heading row is followed by a blank line.
struct TableColumn {
  RecordField field;
  std::string_view heading;
  std::size_t width;
  std::size_t gap;
};

// The columns in the table's own order. Floats go out in the stream's default
// six-significant-digit form; no width or precision is set.
constexpr std::array kColumns = {
    TableColumn{RecordField::kAnimalId, "AnimalID", 16, 3},
    TableColumn{RecordField::kBreed, "Breed", 12, 5},
    TableColumn{RecordField::kSex, "Sex", 5, 8},
    TableColumn{RecordField::kWeightIn, "InWeight(kgs)", 15, 8},
    TableColumn{RecordField::kCost, "Cost", 8, 5},
    TableColumn{RecordField::kBoughtDate, "BoughtDate", 12, 3},
    TableColumn{RecordField::kSoldDate, "SellDate", 10, 7},
    TableColumn{RecordField::kProcessingCost, "AverageCostProcesses", 22, 18},
    TableColumn{RecordField::kWeightOut, "Outweight(kgs)", 16, 13},
    TableColumn{RecordField::kPricePerKg, "RetailPrice/Kg", 16, 15},
    TableColumn{RecordField::kGrossSalePrice, "GrossSalePrice", 16, 8},
    TableColumn{RecordField::kSupplier, "SupplierName", 12, 0},
};

constexpr std::string_view kSpaces = "                  ";  // as many as the widest gap

// The width of a column in the heading row: the search and the slot display give the
// InWeight(kgs) column one space less.
constexpr std::size_t WidthIn(const TableColumn& column, InWeightHeading heading) {
  return heading == InWeightHeading::kOneSpace && column.field == RecordField::kWeightIn
             ? column.width - 1
             : column.width;
}

constexpr bool EachHeadingAndGapFits() {
  for (std::size_t place = 0; place + 1 < kColumns.size(); ++place) {
    const TableColumn& column = kColumns.at(place);
    if (WidthIn(column, InWeightHeading::kOneSpace) <= column.heading.size() ||
        column.gap > kSpaces.size()) {
      return false;
    }
  }
  return kColumns.back().width == kColumns.back().heading.size();
}
static_assert(EachHeadingAndGapFits(), "a space after each heading but the last, which fills it");

constexpr std::string_view kHeaderEnd = "\n\n";

constexpr std::size_t HeaderLength(InWeightHeading heading) {
  std::size_t length = kHeaderEnd.size();
  for (const TableColumn& column : kColumns) {
    length += WidthIn(column, heading);
  }
  return length;
}

// The heading row, made once from the columns.
template <InWeightHeading Heading>
constexpr std::array<char, HeaderLength(Heading)> kHeader = [] {
  std::array<char, HeaderLength(Heading)> text{};
  std::size_t at = 0;
  for (const TableColumn& column : kColumns) {
    for (std::size_t place = 0; place < WidthIn(column, Heading); ++place) {
      text.at(at++) = place < column.heading.size() ? column.heading[place] : ' ';
    }
  }
  for (const char c : kHeaderEnd) {
    text.at(at++) = c;
  }
  return text;
}();

// What follows the value of the column at `place` in a row.
constexpr std::string_view AfterValue(std::size_t place) {
  return place + 1 == kColumns.size() ? std::string_view("\n")
                                      : kSpaces.substr(0, kColumns.at(place).gap);
}

void AppendTableRow(std::string& text, const FarmAnimal& record) {
  ForEachPlace<kColumns.size()>([&text, &record](auto place) {
    constexpr std::size_t kPlace = decltype(place)::value;
    AppendFieldText<kColumns.at(kPlace).field>(text, record);
    text += AfterValue(kPlace);
  });
}

// The report's length at most: its strings exactly, each number at its longest. Reserving it keeps
// the report in one piece of memory, and the part shorter numbers leave unused is never touched.
std::size_t LongestReport(MemberView members) {
  std::size_t length = TableHeader(InWeightHeading::kTwoSpaces).size();
  for (const FarmAnimal& member : members) {
    ForEachPlace<kColumns.size()>([&length, &member](auto place) {
      constexpr std::size_t kPlace = decltype(place)::value;
      length += LongestFieldText<kColumns.at(kPlace).field>(member) + AfterValue(kPlace).size();
    });
  }
  return length;
}

}  // namespace

std::string_view TableHeader(InWeightHeading heading) {
  if (heading == InWeightHeading::kOneSpace) {
    return {kHeader<InWeightHeading::kOneSpace>.data(), kHeader<InWeightHeading::kOneSpace>.size()};
  }
  return {kHeader<InWeightHeading::kTwoSpaces>.data(), kHeader<InWeightHeading::kTwoSpaces>.size()};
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
  text += TableHeader(InWeightHeading::kTwoSpaces);
  for (const FarmAnimal& member : members) {
    AppendTableRow(text, member);
  }
  return text;
}
