/*
 * Builds a one-sheet .xlsx file in memory and returns its bytes. WriteXlsx adds fixed parts from
 * the constants and generated ones from the sheet. SheetPart writes rows through AppendRow and
 * AppendCell, and on the way gathers texts in SharedTexts and the places of altered cells in
 * `changed`. SharedStringsPart needs that gathering finished, so it runs after SheetPart. Names,
 * ids and style numbers link the parts, so a change in one constant usually needs its counterpart
 * changed too.
 */
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "workbook/cell_reference.h"
#include "workbook/cell_value.h"
#include "workbook/sheet_writing.h"
#include "workbook/workbook_writer.h"
#include "workbook/xml_text.h"
#include "workbook/zip_writer.h"

namespace {

constexpr std::string_view kDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr std::string_view kMainNamespace =
    "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view kRelationshipNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
// Excel adds this much to a column's width in characters for the cell's padding.
constexpr double kPadding = 0.7109375;

// A part that WriteXlsx adds needs its type here; the .rels parts get theirs by extension. Without
// an Override, an .xml part would count as plain application/xml.
constexpr std::string_view kContentTypes =
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" "
    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/xl/workbook.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
    "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
    "<Override PartName=\"/xl/sharedStrings.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/"
    ">"
    "<Override PartName=\"/xl/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
    "<Override PartName=\"/docProps/app.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/>"
    "</Types>";

constexpr std::string_view kPackageRelationships =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"xl/workbook.xml\"/>"
    "<Relationship Id=\"rId2\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
    "extended-properties\" Target=\"docProps/app.xml\"/>"
    "</Relationships>";

constexpr std::string_view kApplication =
    "<Properties "
    "xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\">"
    "<Application>Herd Register</Application></Properties>";

// rId1 is the id WorkbookPart gives the sheet. Targets are relative to xl/, where the workbook
// stands, and must match the names in WriteXlsx.
constexpr std::string_view kWorkbookRelationships =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
    "Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
    "Target=\"styles.xml\"/>"
    "<Relationship Id=\"rId3\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
    "Target=\"sharedStrings.xml\"/>"
    "</Relationships>";

// The texts of the sheet's cells, each once, in the order they first stand, as Excel keeps them
// (readers decode the _xHHHH_ escapes of shared strings most surely).
class SharedTexts {
 public:
  std::size_t Add(std::string text) {
    // The size is taken before the insertion, so a new text gets the next free index, and a known
    // one keeps its own: "a", "b", "a" give 0, 1, 0.
    const auto [found, added] = index_.emplace(std::move(text), index_.size());
    if (added) {
      // Points at the map's key, which stays in place as a std::map grows. A copy of this object
      // would still point into the first one's map.
      order_.push_back(&found->first);
    }
    return found->second;
  }
  [[nodiscard]] const std::vector<const std::string*>& Order() const { return order_; }

 private:
  std::map<std::string, std::size_t> index_;
  std::vector<const std::string*> order_;
};

// The cell styles of styles.xml, by their index in cellXfs.
enum Style : unsigned { kGeneral, kHeading, kTextFormat, kTwoDecimals, kNoDecimals, kDayMonthYear };

// The <xf> entries of cellXfs stand in the order of Style, because a cell names its style by
// position: kTwoDecimals is 3, the fourth entry. A new style needs an entry at the same place in
// both, and a new count. Format 164 is defined in numFmts above; the others are built into Excel.
constexpr std::string_view kStyles =
    "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy\"/></numFmts>"
    "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>"
    "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts>"
    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
    "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
    "</cellStyleXfs>"
    "<cellXfs count=\"6\">"
    "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>"
    "<xf numFmtId=\"49\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
    "applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"2\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
    "applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"1\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
    "applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
    "applyNumberFormat=\"1\"/>"
    "</cellXfs>"
    "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>";

Style ColumnStyle(ColumnKind kind) {
  switch (kind) {
    case ColumnKind::kText: return kGeneral;
    // The text format makes Excel keep what is typed, so an identifier such as 007 does not lose
    // its zeros.
    case ColumnKind::kIdentifier: return kTextFormat;
    case ColumnKind::kAmount: return kTwoDecimals;
    case ColumnKind::kWhole: return kNoDecimals;
    case ColumnKind::kDate: return kDayMonthYear;
  }
  return kGeneral;
}

void AppendAttribute(std::string& xml, std::string_view name, std::string_view value) {
  xml += ' ';
  xml += name;
  xml += "=\"";
  AppendXmlEscaped(xml, value);
  xml += '"';
}

// `body` may be a whole part or only its opening, such as "<workbook", which the caller then
// continues. The declaration must be the very first thing in the part.
std::string Part(std::string_view body) {
  return std::string(kDeclaration) + std::string(body);
}

std::string WorkbookPart(const SheetToWrite& sheet) {
  std::string xml = Part("<workbook");
  AppendAttribute(xml, "xmlns", kMainNamespace);
  AppendAttribute(xml, "xmlns:r", kRelationshipNamespace);
  xml += "><bookViews><workbookView/></bookViews><sheets><sheet";
  bool changed = false;
  AppendAttribute(xml, "name", ReplaceUnfitCharacters(sheet.name, changed));
  xml += R"( sheetId="1" r:id="rId1"/></sheets></workbook>)";
  return xml;
}

std::string StylesPart() {
  std::string xml = Part("<styleSheet");
  AppendAttribute(xml, "xmlns", kMainNamespace);
  xml += '>';
  xml += kStyles;
  xml += "</styleSheet>";
  return xml;
}

void AppendTextCell(std::string& xml, std::string_view text, unsigned style, SharedTexts& texts,
                    bool& changed) {
  // Goes on inside the open <c> tag: style 1 and index 0 add s="1" t="s"><v>0</v></c>.
  xml += " s=\"" + std::to_string(style);
  xml += R"(" t="s"><v>)";
  // Texts are escaped before they are indexed, so SharedTexts compares the escaped forms.
  xml += std::to_string(texts.Add(EscapeForXlsx(text, changed)));
  xml += "</v></c>";
}

// One cell, from its "<c r=..." on; a text cell in `textStyle`.
void AppendCell(std::string& xml, const CellToWrite& cell, unsigned textStyle, SharedTexts& texts,
                bool& changed) {
  const auto number = [&xml](double value, unsigned style) {
    xml += " s=\"" + std::to_string(style) + "\"><v>" + StoredNumber(value) + "</v></c>";
  };
  switch (cell.type) {
    // Writes nothing, not even the end of the tag, so AppendRow has to skip empty cells before it
    // opens <c>.
    case CellToWrite::Type::kEmpty: break;
    case CellToWrite::Type::kText: AppendTextCell(xml, cell.text, textStyle, texts, changed); break;
    case CellToWrite::Type::kAmount: number(cell.number, kTwoDecimals); break;
    case CellToWrite::Type::kWhole: number(cell.number, kNoDecimals); break;
    case CellToWrite::Type::kDate:
      // A date that SerialOf gives no number for is written as text, so its value is not lost.
      if (const std::optional<double> serial = SerialOf(cell.date)) {
        number(*serial, kDayMonthYear);
      } else {
        AppendTextCell(xml, DayMonthYearText(cell.date), kGeneral, texts, changed);
      }
      break;
  }
}

// A row of cells; the headings' row (no columns given) in bold.
void AppendRow(std::string& xml, std::uint32_t number, const std::vector<CellToWrite>& cells,
               const std::vector<ColumnToWrite>& columns, SharedTexts& texts,
               std::vector<ChangedCell>& changed) {
  xml += "<row r=\"" + std::to_string(number) + "\">";
  for (std::size_t column = 0; column < cells.size(); ++column) {
    // Gaps need no filler, since a written cell carries its own reference.
    if (cells[column].type == CellToWrite::Type::kEmpty) {
      continue;
    }
    const auto place = static_cast<std::uint32_t>(column);
    xml += "<c r=\"" + CellReference(number, place) + '"';
    // Fresh for each cell, so that one altered text marks its own cell alone.
    bool escaped = false;
    // The order of the tests matters: a row may have more cells than there are columns, and
    // columns[column] is read only after that is ruled out.
    const unsigned textStyle = columns.empty()                                   ? kHeading
                               : column >= columns.size()                        ? kGeneral
                               : columns[column].kind == ColumnKind::kIdentifier ? kTextFormat
                                                                                 : kGeneral;
    AppendCell(xml, cells[column], textStyle, texts, escaped);
    if (escaped) {
      changed.push_back({number, place});
    }
  }
  xml += "</row>";
}

void AppendColumns(std::string& xml, const std::vector<ColumnToWrite>& columns) {
  // The schema allows no empty <cols>, so it is left out altogether.
  if (columns.empty()) {
    return;
  }
  xml += "<cols>";
  for (std::size_t index = 0; index < columns.size(); ++index) {
    // <col> counts from 1, so index 0 gives min="1" max="1": an entry for one column.
    const std::string number = std::to_string(index + 1);
    xml += "<col min=\"" + number;
    xml += R"(" max=")" + number;
    // A width of 10 characters is written as 10.7109375.
    xml += R"(" width=")" + StoredNumber(columns[index].width + kPadding);
    // The column's style also covers cells that are not written, so a value typed there later gets
    // the right format.
    xml += R"(" style=")" + std::to_string(ColumnStyle(columns[index].kind));
    xml += R"(" customWidth="1"/>)";
  }
  xml += "</cols>";
}

std::string SheetPart(const SheetToWrite& sheet, SharedTexts& texts,
                      std::vector<ChangedCell>& changed) {
  std::string xml = Part("<worksheet");
  AppendAttribute(xml, "xmlns", kMainNamespace);
  AppendAttribute(xml, "xmlns:r", kRelationshipNamespace);
  // The pane freezes row 1, the headings, and the data scrolls from A2. The schema fixes the order
  // of what follows: sheetFormatPr, cols, sheetData, pageMargins.
  xml +=
      "><sheetViews><sheetView workbookViewId=\"0\">"
      "<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>"
      "<selection pane=\"bottomLeft\" activeCell=\"A2\" sqref=\"A2\"/>"
      "</sheetView></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>";
  AppendColumns(xml, sheet.columns);
  xml += "<sheetData>";
  std::vector<CellToWrite> headings;
  for (const ColumnToWrite& column : sheet.columns) {
    headings.push_back(CellToWrite::Text(column.heading));
  }
  // The empty column list is what marks this row as the headings.
  AppendRow(xml, 1, headings, {}, texts, changed);
  std::uint32_t number = 1;
  for (const std::vector<CellToWrite>& row : sheet.rows) {
    AppendRow(xml, ++number, row, sheet.columns, texts, changed);
  }
  xml +=
      "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" "
      "header=\"0.3\" footer=\"0.3\"/></worksheet>";
  return xml;
}

std::string SharedStringsPart(const SharedTexts& texts) {
  std::string xml = Part("<sst");
  AppendAttribute(xml, "xmlns", kMainNamespace);
  const std::string count = std::to_string(texts.Order().size());
  xml += " count=\"" + count + "\" uniqueCount=\"" + count + "\">";
  for (const std::string* text : texts.Order()) {
    // Without xml:space, spaces at the ends of a text could be lost on reading.
    xml += "<si><t xml:space=\"preserve\">";
    // The _xHHHH_ escapes were put in earlier, by AppendTextCell; this step is XML's own escaping.
    AppendXmlEscaped(xml, *text);
    xml += "</t></si>";
  }
  xml += "</sst>";
  return xml;
}

}  // namespace

// `changed` is added to and not cleared first, so the caller should pass an empty list to get this
// sheet's cells alone.
std::string WriteXlsx(const SheetToWrite& sheet, std::vector<ChangedCell>& changed) {
  ZipWriter zip;
  zip.Add("[Content_Types].xml", Part(kContentTypes), ZipCompression::kDeflated);
  zip.Add("_rels/.rels", Part(kPackageRelationships), ZipCompression::kDeflated);
  zip.Add("docProps/app.xml", Part(kApplication), ZipCompression::kDeflated);
  zip.Add("xl/workbook.xml", WorkbookPart(sheet), ZipCompression::kDeflated);
  zip.Add("xl/_rels/workbook.xml.rels", Part(kWorkbookRelationships), ZipCompression::kDeflated);
  zip.Add("xl/styles.xml", StylesPart(), ZipCompression::kDeflated);
  // Swapping the next two calls would write an empty string table, and the cells' indexes would
  // point at nothing.
  SharedTexts texts;
  zip.Add("xl/worksheets/sheet1.xml", SheetPart(sheet, texts, changed), ZipCompression::kDeflated);
  zip.Add("xl/sharedStrings.xml", SharedStringsPart(texts), ZipCompression::kDeflated);
  return zip.Finish();
}
