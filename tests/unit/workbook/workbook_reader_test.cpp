/*
 * Builds small xlsx, ods and compound files in memory, reads them through the workbook reader and
 * compares the result with expected lines. Most tests go through DumpWorkbook, which gives the
 * sheet names, an error and one text per cell: sheet, reference, kind and value. XlsxCells and
 * OdsCells wrap a fragment of sheet XML in a whole workbook and check the error, so a test states
 * just its cells. The last two tests cover how a file's kind is told from its bytes and how a
 * single sheet is read row by row.
 */
#include "workbook/workbook_reader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "workbook/compound_file.h"
#include "workbook/workbook_problem.h"
#include "workbook_test_support.h"

namespace {

using Cells = std::vector<std::string>;

// Reads one sheet named "Herd". A failure is recorded but does not end the test, so the comparison
// of cells still runs and shows how far the reading got.
Cells XlsxCells(const std::string& sheet, const std::string& strings = "",
                const std::string& styles = "", const std::string& properties = "") {
  const WorkbookDump dump = DumpWorkbook(MakeXlsx({{"Herd", sheet}}, strings, styles, properties));
  EXPECT_FALSE(dump.error.Failed()) << DescribeError(dump.error);
  return dump.cells;
}

TEST(XlsxReading, CellsByTheirType) {
  // Cells name these strings by position from 0. The runs of the second are joined to "Rich text"
  // without its phonetic part, and the escape in the third becomes a carriage return.
  const std::string strings =
      "<si><t>Angus</t></si>"
      "<si><r><t>Rich </t></r><r><rPr><b/></rPr><t xml:space=\"preserve\">text</t></r>"
      "<rPh sb=\"0\" eb=\"1\"><t>PHONETIC</t></rPh></si>"
      "<si><t>a_x000D_b</t></si>";
  // A formula with a stored value gives that value, as in J2, and one without gives its own text,
  // as in I2. L2 has a style but no value and yields no cell. M2 asks for string 9 where there are
  // three.
  const std::string sheet =
      "<sheetData><row r=\"2\">"
      "<c r=\"A2\" t=\"s\"><v>0</v></c><c r=\"B2\" t=\"s\"><v>1</v></c><c r=\"C2\" "
      "t=\"s\"><v>2</v></c>"
      "<c r=\"D2\"><v>3.8500000000000001</v></c><c r=\"E2\" t=\"n\"><v>372000000000</v></c>"
      "<c r=\"F2\" t=\"b\"><v>1</v></c><c r=\"G2\" t=\"e\"><v>#N/A</v></c>"
      "<c r=\"H2\" t=\"str\"><f>A2&amp;\"x\"</f><v>Angusx</v></c>"
      "<c r=\"I2\"><f>SUM(D2:E2)</f></c><c r=\"J2\"><f>1+1</f><v>2</v></c>"
      "<c r=\"K2\" t=\"inlineStr\"><is><t>in</t><r><t>line</t></r><rPh><t>P</t></rPh></is></c>"
      "<c r=\"L2\" s=\"0\"/><c r=\"M2\" t=\"s\"><v>9</v></c>"
      "</row></sheetData>";
  const WorkbookDump dump = DumpWorkbook(MakeXlsx({{"Herd", sheet}}, strings));
  EXPECT_EQ(dump.error.problem, WorkbookProblem::kDamagedWorkbook) << "shared string 9";
  const Cells expected = {
      "Herd!A2 text Angus",  "Herd!B2 text Rich text",      "Herd!C2 text a\rb",
      "Herd!D2 number 3.85", "Herd!E2 number 372000000000", "Herd!F2 boolean TRUE",
      "Herd!G2 error #N/A",  "Herd!H2 text Angusx",         "Herd!I2 formula SUM(D2:E2)",
      "Herd!J2 number 2",    "Herd!K2 text inline"};
  // Cuts the sheet before M2 and closes it again, so the other cells can be checked in a workbook
  // that reads without error.
  const std::string fixed = sheet.substr(0, sheet.find("<c r=\"M2\"")) + "</row></sheetData>";
  EXPECT_EQ(XlsxCells(fixed, strings), expected);
}

TEST(XlsxReading, DatesByTheirStyleInBothSystems) {
  // A cell's s counts the entries of cellXfs from 0. The entry in cellStyleXfs stands earlier but
  // must not be counted: otherwise s="1" would land on format 0 and A1 would be a plain number.
  const std::string styles =
      "<numFmts><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy\"/>"
      "<numFmt numFmtId=\"165\" formatCode=\"[h]:mm\"/>"
      "<numFmt numFmtId=\"166\" formatCode=\"[Blue][$-409]d-mmm\"/></numFmts>"
      "<cellStyleXfs><xf numFmtId=\"14\"/></cellStyleXfs>"
      "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/>"
      "<xf numFmtId=\"165\"/><xf numFmtId=\"166\"/><xf numFmtId=\"2\"/></cellXfs>";
  // 45413.99 is cut to its day, not rounded up to the next. A date style on -5 has no date to
  // show, and style 99 is not in the list of six, so both cells stay numbers. Type d holds the
  // date as text, of which the time is dropped.
  const std::string sheet =
      "<sheetData><row r=\"1\"><c r=\"A1\" s=\"1\"><v>45413</v></c>"
      "<c r=\"B1\" s=\"2\"><v>45413.99</v></c><c r=\"C1\" s=\"3\"><v>45413</v></c>"
      "<c r=\"D1\" s=\"4\"><v>60</v></c><c r=\"E1\" s=\"5\"><v>45413</v></c>"
      "<c r=\"F1\"><v>45413</v></c><c r=\"G1\" s=\"2\"><v>-5</v></c>"
      "<c r=\"H1\" s=\"99\"><v>1</v></c><c r=\"I1\" s=\"2\" t=\"d\"><v>2024-05-01T10:00</v></c>"
      "</row></sheetData>";
  EXPECT_EQ(XlsxCells(sheet, "", styles),
            (Cells{"Herd!A1 date 2024-05-01", "Herd!B1 date 2024-05-01", "Herd!C1 number 45413",
                   "Herd!D1 date 1900-02-29", "Herd!E1 number 45413", "Herd!F1 number 45413",
                   "Herd!G1 number -5", "Herd!H1 number 1", "Herd!I1 date 2024-05-01"}));
  // Both spellings switch the workbook to the 1904 system. Read in the 1900 system, 43951 would be
  // 30 April 2020.
  for (const char* property : {"<workbookPr date1904=\"1\"/>", "<workbookPr date1904=\"true\"/>"}) {
    EXPECT_EQ(XlsxCells("<sheetData><row><c s=\"1\"><v>43951</v></c></row></sheetData>", "", styles,
                        property),
              Cells{"Herd!A1 date 2024-05-01"});
  }
}

TEST(XlsxReading, RowsAndCellsWithoutReferencesAndMergedAreas) {
  // A row or cell without a reference follows the one before it: the cell after E1 is F1, the
  // empty row is row 2, and the row after 5 is 6. B5 stands before A5 in the XML but comes out
  // after it. Of the merged area A6:B7 only the top left cell is kept, although the area is named
  // after the rows.
  const std::string sheet =
      "<sheetData><row><c><v>1</v></c><c><v>2</v></c><c r=\"E1\"><v>5</v></c><c><v>6</v></c></row>"
      "<row/><row r=\"5\"><c r=\"B5\"><v>7</v></c><c r=\"A5\"><v>8</v></c></row>"
      "<row><c r=\"A6\"><v>9</v></c><c r=\"B6\"><v>hidden</v></c><c r=\"C6\"><v>10</v></c></row>"
      "<row><c r=\"A7\"><v>hidden</v></c></row></sheetData>"
      "<mergeCells><mergeCell ref=\"A6:B7\"/></mergeCells>";
  EXPECT_EQ(XlsxCells(sheet), (Cells{"Herd!A1 number 1", "Herd!B1 number 2", "Herd!E1 number 5",
                                     "Herd!F1 number 6", "Herd!A5 number 8", "Herd!B5 number 7",
                                     "Herd!A6 number 9", "Herd!C6 number 10"}));
}

TEST(XlsxReading, SheetsInWorkbookOrderFoundThroughRelationships) {
  // Zeta stays before Alpha, so the order is the workbook's and not the alphabet's. A sheet
  // without rows is still listed.
  const WorkbookDump dump = DumpWorkbook(
      MakeXlsx({{"Zeta", "<sheetData><row><c><v>1</v></c></row></sheetData>"}, {"Alpha", ""}}));
  EXPECT_EQ(dump.sheets, (std::vector<std::string>{"Zeta", "Alpha"}));
  EXPECT_EQ(dump.cells, Cells{"Zeta!A1 number 1"});
}

TEST(XlsxReading, SheetsThatDoNotFitAreDamaged) {
  // In turn: a row number that goes backwards, a row after the last one, 1048576, a column after
  // the last one, XFD, and a shared string in a workbook that has none.
  for (const char* sheet : {"<sheetData><row r=\"2\"/><row r=\"1\"/></sheetData>",
                            "<sheetData><row r=\"1048577\"/></sheetData>",
                            "<sheetData><row><c r=\"XFE1\"><v>1</v></c></row></sheetData>",
                            "<sheetData><row><c r=\"A1\" t=\"s\"><v>0</v></c></row></sheetData>"}) {
    const WorkbookDump dump = DumpWorkbook(MakeXlsx({{"Herd", sheet}}));
    EXPECT_EQ(dump.error.problem, WorkbookProblem::kDamagedWorkbook) << sheet;
  }
}

// Wraps the rows in one table named "Herd" and expects the given problem, by default none.
Cells OdsCells(const std::string& rows, WorkbookProblem problem = WorkbookProblem::kNone) {
  const WorkbookDump dump =
      DumpWorkbook(MakeOds("<table:table table:name=\"Herd\">" + rows + "</table:table>"));
  EXPECT_EQ(dump.error.problem, problem) << DescribeError(dump.error);
  return dump.cells;
}

TEST(OdsReading, CellsByTheirValueType) {
  // The typed attribute counts before the shown text: A1 is 3.85 although it shows 3.9, and K1 is
  // "given" although it shows "shown". In F1 runs of blanks shrink to one and vanish at the start,
  // while text:s keeps its three. Paragraphs are joined by a line break, and the note is left out.
  const std::string rows =
      "<table:table-column table:number-columns-repeated=\"3\"/>"
      "<table:table-row>"
      "<table:table-cell office:value-type=\"float\" office:value=\"3.8500000000000001\">"
      "<text:p>3.9</text:p></table:table-cell>"
      "<table:table-cell office:value-type=\"percentage\" office:value=\"0.15\"/>"
      "<table:table-cell office:value-type=\"currency\" office:value=\"-2\"/>"
      "<table:table-cell office:value-type=\"date\" office:date-value=\"2024-05-01T10:30:00\"/>"
      "<table:table-cell office:value-type=\"boolean\" office:boolean-value=\"false\"/>"
      "<table:table-cell office:value-type=\"string\"><text:p>  two  <text:span>spans</text:span>"
      "<text:s text:c=\"3\"/>x<text:tab/>y</text:p><text:p>second<text:line-break/>line</text:p>"
      "<office:annotation><text:p>a note</text:p></office:annotation></table:table-cell>"
      "<table:table-cell table:formula=\"of:=1/0\" office:value-type=\"string\" "
      "office:string-value=\"\" calcext:value-type=\"error\"><text:p>#DIV/0!</text:p>"
      "</table:table-cell>"
      "<table:table-cell table:formula=\"of:=SQRT(-1)\" office:value-type=\"string\" "
      "office:string-value=\"\"><text:p>Err:502</text:p></table:table-cell>"
      "<table:table-cell table:formula=\"of:=[.A1]*2\"/>"
      "<table:table-cell table:formula=\"of:=1+1\" office:value-type=\"float\" office:value=\"2\"/>"
      "<table:table-cell office:value-type=\"string\" office:string-value=\"given\">"
      "<text:p>shown</text:p></table:table-cell>"
      "</table:table-row>";
  // Both errors are stored as empty strings. G1 is told by its calcext type, but H1 has only its
  // shown text, Err:502, to go by.
  EXPECT_EQ(OdsCells(rows),
            (Cells{"Herd!A1 number 3.85", "Herd!B1 number 0.15", "Herd!C1 number -2",
                   "Herd!D1 date 2024-05-01", "Herd!E1 boolean FALSE",
                   "Herd!F1 text two spans   x\ty\nsecond\nline", "Herd!G1 error #DIV/0!",
                   "Herd!H1 error Err:502", "Herd!I1 formula of:=[.A1]*2", "Herd!J1 number 2",
                   "Herd!K1 text given"}));
}

TEST(OdsReading, RepeatsExpandWhereAValueStandsWithinTheirCaps) {
  const std::string cell = "<table:table-cell office:value-type=\"float\" office:value=\"1\"/>";
  // Wide enough to matter if blanks were expanded, yet within the 16384 columns beside the four
  // cells before it.
  const std::string empty = "<table:table-cell table:number-columns-repeated=\"16000\"/>";
  // Two equal rows of two equal cells give four values, at C and D because the blank pair before
  // them takes A and B. The long runs of blank cells and rows yield nothing but still count
  // towards the position.
  EXPECT_EQ(
      OdsCells("<table:table-row table:number-rows-repeated=\"2\">"
               "<table:table-cell table:number-columns-repeated=\"2\"/>"
               "<table:table-cell office:value-type=\"float\" office:value=\"1\" "
               "table:number-columns-repeated=\"2\"/>" +
               empty +
               "</table:table-row>"
               "<table:table-row table:number-rows-repeated=\"1048570\">" +
               empty + "</table:table-row>"),
      (Cells{"Herd!C1 number 1", "Herd!D1 number 1", "Herd!C2 number 1", "Herd!D2 number 1"}));
  // Merged: the covered cell's value is left out.
  EXPECT_EQ(OdsCells("<table:table-row><table:table-cell table:number-columns-spanned=\"2\" "
                     "office:value-type=\"string\"><text:p>top</text:p></table:table-cell>"
                     "<table:covered-table-cell office:value-type=\"string\"><text:p>under</text:p>"
                     "</table:covered-table-cell>" +
                     cell + "</table:table-row>"),
            (Cells{"Herd!A1 text top", "Herd!C1 number 1"}));
  // Rows in groups and header rows count as rows.
  EXPECT_EQ(OdsCells("<table:table-header-rows><table:table-row>" + cell +
                     "</table:table-row></table:table-header-rows><table:table-row-group>"
                     "<table:table-row>" +
                     cell + "</table:table-row></table:table-row-group>"),
            (Cells{"Herd!A1 number 1", "Herd!A2 number 1"}));
  // The first two would expand one value into too many cells: 1000002 rows of one, and 100 rows of
  // 16384, which is 1638400. The next two put a value just past the last column and just past the
  // last row. The final count is the largest of 64 bits, so adding one more row to it would wrap
  // to 0 and make the position look valid.
  const std::vector<std::string> refused = {
      "<table:table-row table:number-rows-repeated=\"1000002\">" + cell + "</table:table-row>",
      "<table:table-row table:number-rows-repeated=\"100\"><table:table-cell "
      "office:value-type=\"float\" office:value=\"1\" table:number-columns-repeated=\"16384\"/>"
      "</table:table-row>",
      "<table:table-row><table:table-cell table:number-columns-repeated=\"16384\"/>" + cell +
          "</table:table-row>",
      "<table:table-row table:number-rows-repeated=\"1048576\"/><table:table-row>" + cell +
          "</table:table-row>",
      "<table:table-row table:number-rows-repeated=\"18446744073709551615\"/>"
      "<table:table-row>" +
          cell + "</table:table-row>",
  };
  for (const std::string& rows : refused) {
    // The check is made inside OdsCells; the cells it returns do not matter here.
    OdsCells(rows, WorkbookProblem::kTooManyRepeats);
  }
}

TEST(OdsReading, SheetsByTheirTables) {
  // The first table has no rows and still counts as a sheet.
  const WorkbookDump dump = DumpWorkbook(MakeOds(
      "<table:table table:name=\"First\"/><table:table table:name=\"Second\"><table:table-row>"
      "<table:table-cell office:value-type=\"float\" office:value=\"7\"/></table:table-row>"
      "</table:table>"));
  EXPECT_EQ(dump.sheets, (std::vector<std::string>{"First", "Second"}));
  EXPECT_EQ(dump.cells, Cells{"Second!A1 number 7"});
}

// A minimal compound file: its header, then directory entries of the given stream names.
std::string CompoundFile(const std::vector<std::string>& streams) {
  std::string file(kCompoundFileMagic);
  // The header fills 512 bytes, zero after the magic, and the entries follow directly.
  file.resize(512, '\0');
  for (const std::string& name : streams) {
    // Each entry takes 128 bytes. Its name is UTF-16 with the low byte first, so an ASCII
    // character goes to every second byte and the zeros between are already there. The name's
    // field ends at byte 64, which leaves room for 31 characters and the closing zero.
    std::string entry(128, '\0');
    for (std::size_t index = 0; index < name.size(); ++index) {
      entry[2 * index] = name[index];
    }
    // The name's length in bytes with its closing zero: "Book" gives (4 + 1) * 2 = 10.
    entry[64] = static_cast<char>((name.size() + 1) * 2);
    // Type 2 marks the entry as a stream.
    entry[66] = 2;
    file += entry;
  }
  return file;
}

TEST(WorkbookKinds, ToldByContentAndRefusedWithTheirReason) {
  // A text document uses the same relationship to its main part as a workbook does, so only the
  // content type given below tells them apart.
  const std::string rels =
      "<Relationships><Relationship Id=\"r\" Type=\"http://schemas.openxmlformats.org/"
      "officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/>"
      "</Relationships>";
  const std::string docxTypes =
      "<Types><Override PartName=\"/word/document.xml\" ContentType=\"application/"
      "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>";
  const std::string xlsx = MakeXlsx({{"Herd", ""}});
  // Some cases depend on which check comes first. The encrypted ods has content that is not XML,
  // so its manifest must be looked at before the content is parsed. A spreadsheet's mimetype
  // without content.xml is a damaged workbook, not some other kind of file. Half an xlsx has lost
  // the zip directory, which stands at the end.
  const std::vector<std::pair<std::string, WorkbookProblem>> cases = {
      {CompoundFile({"Root Entry", "Workbook", "SummaryInformation"}), WorkbookProblem::kXls},
      {CompoundFile({"Root Entry", "Book"}), WorkbookProblem::kXls},
      {CompoundFile({"Root Entry", "EncryptionInfo", "EncryptedPackage"}),
       WorkbookProblem::kEncrypted},
      {CompoundFile({"Root Entry", "WordDocument"}), WorkbookProblem::kNotWorkbook},
      {"Animal ID,Breed\n", WorkbookProblem::kNotWorkbook},
      {"", WorkbookProblem::kNotWorkbook},
      {xlsx.substr(0, xlsx.size() / 2), WorkbookProblem::kDamagedZip},
      {MakeZip({{"readme.txt", "hello"}}), WorkbookProblem::kNotWorkbook},
      {MakeZip({{"[Content_Types].xml", docxTypes},
                {"_rels/.rels", rels},
                {"word/document.xml", "<w/>"}}),
       WorkbookProblem::kNotWorkbook},
      {MakeZip({{"mimetype", "application/vnd.oasis.opendocument.text"}, {"content.xml", "<a/>"}}),
       WorkbookProblem::kNotWorkbook},
      {MakeZip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                {"META-INF/manifest.xml",
                 "<m:manifest xmlns:m=\"m\"><m:file-entry><m:encryption-data/></m:file-entry>"
                 "</m:manifest>"},
                {"content.xml", "garbage"}}),
       WorkbookProblem::kEncrypted},
      {MakeZip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}}),
       WorkbookProblem::kDamagedWorkbook},
      {MakeOds("<!DOCTYPE x>"), WorkbookProblem::kDocumentType},
      {MakeZip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                {"content.xml", "<!DOCTYPE a [<!ENTITY b \"c\">]><a>&b;</a>"}}),
       WorkbookProblem::kDocumentType},
  };
  for (const auto& [bytes, problem] : cases) {
    // The message shows just the first bytes, as the files are binary and may be long.
    EXPECT_EQ(DumpWorkbook(bytes).error.problem, problem) << bytes.substr(0, 40);
  }
}

TEST(WorkbookKinds, ASheetIsAskedForByName) {
  WorkbookError error;
  const std::unique_ptr<Workbook> book =
      Workbook::Open(MakeXlsx({{"Herd",
                                "<sheetData><row><c><v>1</v></c><c><v>2</v></c></row>"
                                "<row><c><v>3</v></c></row></sheetData>"}}),
                     error);
  // The test stops here if opening failed, since the pointer is used in the lines below.
  ASSERT_TRUE(book);
  EXPECT_EQ(book->Kind(), WorkbookKind::kXlsx);
  int rows = 0;
  // The handler returns whether to go on. At the first row ++rows is 1, so 1 < 1 is false and the
  // second row is never handed over. Stopping this way is not an error.
  EXPECT_FALSE(book->ReadSheet("Herd", [&rows](const SheetRow&) { return ++rows < 1; }).Failed());
  EXPECT_EQ(rows, 1) << "the handler stops the reading";
  // Names are compared with their case, so "herd" does not find "Herd".
  EXPECT_EQ(book->ReadSheet("herd", [](const SheetRow&) { return true; }).problem,
            WorkbookProblem::kNoSuchSheet);
  // Sheets can also be asked for by position from 0, and this workbook has just one.
  EXPECT_EQ(book->ReadSheet(1, [](const SheetRow&) { return true; }).problem,
            WorkbookProblem::kNoSuchSheet);
}

}  // namespace
