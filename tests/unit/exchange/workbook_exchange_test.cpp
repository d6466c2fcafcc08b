/*
 * Checks the way from herd records to a workbook and back. HerdSheet lays the records out as typed
 * cells, WriteWorkbook turns that sheet into bytes, and ImportHerdWorkbook reads the bytes into
 * records again. The first test looks at the typed cells alone, and the last runs the whole path
 * for both workbook kinds. The measure of success is the text of the herd data file, which must be
 * the same before and after.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "exchange/workbook_export.h"
#include "exchange/workbook_import.h"
#include "record_builder.h"
#include "records/farm_animal.h"
#include "storage/herd_file_text.h"
#include "workbook/sheet_to_write.h"
#include "workbook/workbook_reader.h"
#include "workbook/workbook_writer.h"

namespace {

using Type = CellToWrite::Type;

// Positions of columns in the exported sheet, counted from zero with the identifier at 0. They
// must follow the order in which HerdSheet lays out its 13 columns, or the checks below would look
// at the wrong cells.
constexpr std::size_t kBought = 2;
constexpr std::size_t kCost = 5;
constexpr std::size_t kWeightIn = 6;
constexpr std::size_t kPrice = 8;
constexpr std::size_t kSoldDate = 9;
constexpr std::size_t kSold = 10;
constexpr std::size_t kGross = 12;

// Builds a complete sold record. The gross price is derived from the same weight and price that
// the record holds, so the two can't disagree.
FarmAnimal Sold(std::string id, std::string bought, float price, std::string sold) {
  return RecordBuilder()
      .Id(std::move(id))
      .Supplier("Mary Byrne")
      .Bought(std::move(bought))
      .Breed("Angus")
      .Sex("f")
      .Cost(900)
      .WeightIn(450)
      .ProcessingCost(60)
      .PricePerKg(price)
      .Sold(std::move(sold))
      .SoldFlag(1)
      .WeightOut(500)
      .GrossPrice(FarmAnimal::DeriveGrossSalePrice(500, price))
      .Build();
}

// Each value is typed where its type gives it back as the herd data file holds it, and else a text
// cell as the file holds it.
TEST(WorkbookExport, ValuesTypedWhereTheTypeKeepsThem) {
  using std::chrono::year;
  // The first record has a sold date that is no real day, the second has placeholder dates and a
  // negative zero, and the third is unsold, so its sale columns are mostly empty.
  const std::vector<FarmAnimal> records = {
      Sold("000000000001", "05/11/24", 3.85F, "31/02/19"),
      Sold("000000000002", "00/00/00", -0.0F, "##/##/##"),
      RecordBuilder().Id("000000000003").Bought("01/02/23").Cost(-5).WeightIn(300).Build(),
  };
  const SheetToWrite sheet = HerdSheet(records);
  ASSERT_EQ(sheet.name, "Herd");
  ASSERT_EQ(sheet.columns.size(), 13U);
  EXPECT_EQ(sheet.columns[0].kind, ColumnKind::kIdentifier);
  EXPECT_EQ(sheet.columns[kBought].kind, ColumnKind::kDate);
  EXPECT_EQ(sheet.columns[kCost].kind, ColumnKind::kAmount);
  EXPECT_EQ(sheet.columns[kWeightIn].kind, ColumnKind::kWhole);
  EXPECT_EQ(sheet.columns[kPrice].kind, ColumnKind::kAmount);
  EXPECT_EQ(sheet.columns[kSold].kind, ColumnKind::kWhole);
  EXPECT_GE(sheet.columns[0].width, 12.0);

  const std::vector<CellToWrite>& first = sheet.rows[0];
  EXPECT_EQ(first[0].type, Type::kText);
  EXPECT_EQ(first[0].text, "000000000001");
  EXPECT_EQ(first[kBought].type, Type::kDate);
  EXPECT_EQ(first[kBought].date, year(2024) / 11 / 5);
  EXPECT_EQ(first[kPrice].type, Type::kAmount);
  EXPECT_EQ(first[kPrice].number, 3.85);          // the file's 3.85, not the float's 3.8499999
  EXPECT_EQ(first[kSoldDate].type, Type::kText);  // not a day of the calendar
  EXPECT_EQ(first[kSoldDate].text, "31/02/19");
  EXPECT_EQ(first[kGross].type, Type::kAmount);

  const std::vector<CellToWrite>& second = sheet.rows[1];
  EXPECT_EQ(second[kBought].text, "00/00/00");
  EXPECT_EQ(second[kPrice].type, Type::kText);  // a number cell would lose the sign of -0
  EXPECT_EQ(second[kPrice].text, "-0");
  EXPECT_EQ(second[kSoldDate].text, "##/##/##");

  const std::vector<CellToWrite>& unsold = sheet.rows[2];
  EXPECT_EQ(unsold[kCost].type, Type::kAmount);
  EXPECT_EQ(unsold[kCost].number, -5);
  EXPECT_EQ(unsold[kPrice].type, Type::kEmpty);
  EXPECT_EQ(unsold[kSoldDate].type, Type::kEmpty);
  // The sold flag is written as a whole number for an unsold animal too, while the price, date and
  // gross cells stay empty.
  EXPECT_EQ(unsold[kSold].type, Type::kWhole);
  EXPECT_EQ(unsold[kGross].type, Type::kEmpty);
}

TEST(WorkbookExport, KindByTheNamesEnding) {
  EXPECT_EQ(WorkbookKindOfName("herd.xlsx"), WorkbookKind::kXlsx);
  EXPECT_EQ(WorkbookKindOfName("dir.ods/HERD.ODS"), WorkbookKind::kOds);
  EXPECT_EQ(WorkbookKindOfName("Herd.XlSx"), WorkbookKind::kXlsx);
  // The last ending decides and needs its dot: herd.xlsx.txt is not a workbook name, nor is xlsx
  // alone.
  for (const char* name : {"herd.xls", "herd.xlsm", "herd.csv", "xlsx", "herd.xlsx.txt"}) {
    EXPECT_EQ(WorkbookKindOfName(name), std::nullopt) << name;
  }
}

// What export writes, import reads back as the very records, without a notice, in either kind.
TEST(WorkbookExchange, ExportedRecordsComeBackWhole) {
  // The values sit at the edges: an identifier with trailing zeros, a leap day, years on both
  // sides of 2000, a price with more than six digits, and the smallest and largest int.
  const std::vector<FarmAnimal> records = {
      Sold("000000000001", "05/11/24", 3.85F, "20/03/25"),
      Sold("372000000000", "29/02/24", 0.1234567F, "01/01/99"),
      Sold("000000000003", "31/12/00", 12345.6F, "01/01/01"),
      RecordBuilder()
          .Id("000000000004")
          .Supplier("Ann")
          .Bought("01/02/23")
          .Breed("Aberdeen Angus")
          .Sex("m")
          .Cost(-2147483647 - 1)
          .WeightIn(2147483647)
          .Build(),
  };
  for (const WorkbookKind kind : {WorkbookKind::kXlsx, WorkbookKind::kOds}) {
    const WrittenWorkbook written = WriteWorkbook(HerdSheet(records), kind);
    EXPECT_TRUE(written.changed.empty());
    const HerdImport back = ImportHerdWorkbook(written.bytes, std::nullopt);
    // The message after the check is evaluated only when the check fails, so the first kept
    // refusal is not touched while the list is empty.
    EXPECT_TRUE(back.refusals.empty()) << back.refusals.Kept()[0].text;
    EXPECT_TRUE(back.notices.empty());
    // Comparing file texts compares what the herd file would store: 0.1234567F need only match in
    // the digits written there, not in every bit of the float.
    EXPECT_EQ(HerdFileText(back.records), HerdFileText(records));
  }
}

}  // namespace
