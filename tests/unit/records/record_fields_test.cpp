// The field table (records/record_fields.h) is the one list of a record's fields: the herd data
// file, the CSV export and import and the report page each take their fields, their order and
// their headings from it.
#include "records/record_fields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ranges>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/csv_export.h"
#include "exchange/csv_import.h"
#include "record_builder.h"
#include "records/farm_animal.h"
#include "report/page_text.h"
#include "report/report_page.h"
#include "storage/herd_file_text.h"

namespace {

// A sold animal whose every field holds a value of its own, so that a field read or written in
// the place of another shows.
FarmAnimal DistinctAnimal() {
  return RecordBuilder()
      .Id("000000000042")
      .Supplier("Mary Byrne")
      .Bought("01/02/23")
      .Breed("Hereford")
      .Sex("f")
      .Cost(901)
      .WeightIn(302)
      .ProcessingCost(43)
      .PricePerKg(2.5F)
      .Sold("05/11/24")
      .WeightOut(504)
      .GrossPrice(1260.0F)
      .SoldFlag(1)
      .Build();
}

// The field's value as the standard stream writes it, which is the form the files keep.
std::string ValueText(const FieldRow& field, const FarmAnimal& record) {
  std::ostringstream text;
  if (IsText(field.kind)) {
    text << (record.*field.text)();
  } else if (field.kind == FieldKind::kWhole) {
    text << (record.*field.whole)();
  } else {
    text << (record.*field.decimal)();
  }
  return text.str();
}

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  for (const auto part : std::views::split(text, separator)) {
    parts.emplace_back(part.begin(), part.end());
  }
  return parts;
}

// A CSV file of the animal with the table's columns in reverse order, leaving out `left`.
std::string ReversedCsv(const FarmAnimal& record, std::string_view left = {}) {
  std::string header;
  std::string row;
  for (const FieldRow& field : std::views::reverse(kRecordFields)) {
    if (field.name != left) {
      header.append(header.empty() ? "" : ",").append(field.name);
      row.append(row.empty() ? "" : ",").append(ValueText(field, record));
    }
  }
  return header + "\n" + row + "\n";
}

TEST(RecordFields, HerdFileHoldsALineForEachFieldInTheOrderOfTheTable) {
  const FarmAnimal animal = DistinctAnimal();
  std::vector<std::string> expected = {"1"};
  for (const FieldRow& field : kRecordFields) {
    expected.push_back(ValueText(field, animal));
  }
  std::vector<std::string> lines = Split(HerdFileText(std::vector{animal}), '\n');
  ASSERT_EQ(lines.back(), "");  // the last line ends in a line feed too
  lines.pop_back();
  EXPECT_EQ(lines, expected);
}

TEST(RecordFields, ExportHeadsAndFillsItsColumnsInTheOrderOfTheTable) {
  const FarmAnimal animal = DistinctAnimal();
  std::vector<std::string> names;
  std::vector<std::string> values;
  for (const FieldRow& field : kRecordFields) {
    names.emplace_back(field.name);
    values.push_back(ValueText(field, animal));
  }
  std::ostringstream csv;
  WriteHerdCsv(csv, std::vector{animal});
  const std::vector<std::string> lines = Split(csv.str(), '\n');
  ASSERT_GE(lines.size(), 2U);
  EXPECT_EQ(Split(lines[0], ','), names);
  EXPECT_EQ(Split(lines[1], ','), values);
}

// The columns are found by the table's names wherever they stand; only those the table lets a
// list leave out may be missing.
TEST(RecordFields, ImportFindsTheColumnsByTheirNamesAndMissesOnlyThoseThatMayBeMissing) {
  const FarmAnimal animal = DistinctAnimal();
  const HerdImport whole = ImportHerdCsv(ReversedCsv(animal), "list.csv");
  ASSERT_TRUE(whole.refusals.empty());
  EXPECT_EQ(whole.records, std::vector{animal});
  for (const FieldRow& field : kRecordFields) {
    const HerdImport without = ImportHerdCsv(ReversedCsv(animal, field.name), "list.csv");
    if (field.mayBeMissing) {
      EXPECT_EQ(without.records, std::vector{animal}) << field.name;
    } else {
      ASSERT_FALSE(without.refusals.empty()) << field.name;
      EXPECT_EQ(without.refusals.Kept()[0].text,
                "the column \"" + std::string(field.name) + "\" is missing");
    }
  }
}

// The page heads the columns of the fields it shows as the table does, which differs from the
// CSV heading where a table cell has less room ("Bought" for "Bought date").
TEST(RecordFields, PageHeadsTheFieldsItShowsAsTheTableDoes) {
  std::ostringstream page;
  WriteReportPage(page, "herd.txt", std::vector{DistinctAnimal()}, PageOptions{});
  const auto heads = [&page](std::string_view heading) {
    return page.str().find("<th scope=\"col\">" + std::string(heading)) != std::string::npos;
  };
  for (const RecordField shown :
       {RecordField::kAnimalId, RecordField::kSupplier, RecordField::kBreed, RecordField::kSex,
        RecordField::kBoughtDate, RecordField::kSoldDate, RecordField::kWeightIn,
        RecordField::kWeightOut, RecordField::kGrossSalePrice}) {
    EXPECT_TRUE(heads(FieldOf(shown).pageHeading)) << FieldOf(shown).name;
  }
  EXPECT_TRUE(heads("Bought<") && heads("Sold<"));
  EXPECT_FALSE(heads("Bought date") || heads("Sold date"));
}

}  // namespace
