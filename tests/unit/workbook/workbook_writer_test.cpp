/*
 * Writes one sample sheet as .xlsx and as .ods, reads the bytes back through DumpWorkbook and
 * compares the cells, so writer and reader are checked against each other. Sheet() gives the same
 * input on each call, which also lets a test write it twice and compare the bytes.
 */
#include "workbook/workbook_writer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "workbook/zip_layout.h"
#include "workbook_test_support.h"

namespace {

using Cells = std::vector<std::string>;

using std::chrono::year;

// The headings take row 1, so these rows read back as rows 2 to 4. The second is shorter than the
// column list, and the third puts text in the date column; empty and absent cells give no line in
// the dump.
SheetToWrite Sheet() {
  return {
      "Herd",
      {{"Animal ID", 14, ColumnKind::kIdentifier},
       {"Notes", 20, ColumnKind::kText},
       {"Bought", 11, ColumnKind::kDate},
       {"Cost", 10, ColumnKind::kAmount},
       {"Weight", 8, ColumnKind::kWhole}},
      {{CellToWrite::Text("000000000001"), CellToWrite::Text(" lead  and _x0041_ "),
        CellToWrite::Date(year(2024) / 2 / 29), CellToWrite::Amount(3.85), CellToWrite::Whole(300)},
       {CellToWrite::Text("000000000002"), CellToWrite::Text("a\x01\r\xE9\tb\nc"),
        CellToWrite::Date(year(1899) / 12 / 31)},
       {CellToWrite::Empty(), CellToWrite::Empty(), CellToWrite::Text("##/##/##")}}};
}

TEST(WorkbookWriter, WrittenCellsReadBackByTheirType) {
  const Cells common = {"Herd!A1 text Animal ID",
                        "Herd!B1 text Notes",
                        "Herd!C1 text Bought",
                        "Herd!D1 text Cost",
                        "Herd!E1 text Weight",
                        "Herd!A2 text 000000000001",
                        "Herd!B2 text  lead  and _x0041_ ",
                        "Herd!C2 date 2024-02-29",
                        "Herd!D2 number 3.85",
                        "Herd!E2 number 300",
                        "Herd!A3 text 000000000002"};
  struct Case {
    WorkbookKind kind;
    std::string notes;  // B3 as it reads back
    std::string date;   // C3 as it reads back
  };
  // The formats differ in row 3. In .xlsx the lone byte E9 becomes é (C3 A9) and the control bytes
  // survive; in .ods each of 01, CR and E9 becomes U+FFFD (EF BF BD). A date before 1900 comes
  // back as text from .xlsx only, and is not listed as changed.
  for (const Case& test :
       {Case{WorkbookKind::kXlsx, "Herd!B3 text a\x01\r\xC3\xA9\tb\nc", "Herd!C3 text 31/12/1899"},
        Case{WorkbookKind::kOds, "Herd!B3 text a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\tb\nc",
             "Herd!C3 date 1899-12-31"}}) {
    const WrittenWorkbook written = WriteWorkbook(Sheet(), test.kind);
    // Fatal on a mismatch, because the next lines index the first element.
    ASSERT_EQ(written.changed.size(), 1U);
    EXPECT_EQ(written.changed[0].row, 3U);
    EXPECT_EQ(written.changed[0].column, 1U);
    Cells expected = common;
    expected.push_back(test.notes);
    expected.push_back(test.date);
    expected.push_back("Herd!C4 text ##/##/##");
    const WorkbookDump dump = DumpWorkbook(written.bytes);
    EXPECT_FALSE(dump.error.Failed()) << DescribeError(dump.error);
    EXPECT_EQ(dump.cells, expected);
    EXPECT_EQ(written.bytes, WriteWorkbook(Sheet(), test.kind).bytes) << "the same bytes again";
  }
}

TEST(WorkbookWriter, OdsStartsWithItsStoredMimetype) {
  const std::string ods = WriteWorkbook(Sheet(), WorkbookKind::kOds).bytes;
  // A local header has 30 fixed bytes, then the 8 of the name; the 46 of the content follow at
  // once, so there can be no extra field between.
  EXPECT_EQ(ods.substr(30, 8 + 46), "mimetypeapplication/vnd.oasis.opendocument.spreadsheet");
  EXPECT_EQ(Read16(ods, 8), 0) << "stored";
}

}  // namespace
