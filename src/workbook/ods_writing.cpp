/*
 * Builds an .ods file in memory from one sheet: a zip with a mimetype, a manifest and three XML
 * parts. WriteOds starts each part; ContentPart turns the columns and rows into a table, passing
 * each row to AppendRow, which picks the style for text and hands the cells to AppendCell. The XML
 * is made by appending to one growing string, so the order of the calls is the order of the
 * elements. Styles are tied to cells by name alone: the names in kAutomaticStyles must match those
 * written by ColumnStyle, AppendRow and AppendCell.
 */
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/cell_value.h"
#include "workbook/sheet_writing.h"
#include "workbook/workbook_writer.h"
#include "workbook/xml_text.h"
#include "workbook/zip_writer.h"

namespace {

// The manifest's entry for the root path repeats this type, so the two must change together.
constexpr std::string_view kMimeType = "application/vnd.oasis.opendocument.spreadsheet";
constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
// Starts with a space and leaves the tag open, because it is appended straight after a root
// element's name and the caller closes the tag. The version attribute sits here so that the
// content, styles and settings parts all state the same one.
constexpr std::string_view kNamespaces =
    " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
    " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
    " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
    " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
    " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
    " xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\""
    " xmlns:config=\"urn:oasis:names:tc:opendocument:xmlns:config:1.0\""
    " office:version=\"1.3\"";
// A column's width: this much per character, and this much for the cell's padding.
constexpr double kCentimetresPerCharacter = 0.19;
constexpr double kPaddingCentimetres = 0.2;
constexpr double kThousandths = 1000;

// Each XML part that WriteOds adds beside this one has its entry here, so a part added there needs
// a line here too.
constexpr std::string_view kManifest =
    "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
    "manifest:version=\"1.3\">"
    "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.3\" "
    "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
    "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
    "<manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>"
    "<manifest:file-entry manifest:full-path=\"settings.xml\" manifest:media-type=\"text/xml\"/>"
    "</manifest:manifest>";

// The data styles (two decimals, none, dd/mm/yyyy, text) and the cell styles that use them.
constexpr std::string_view kAutomaticStyles =
    "<number:number-style style:name=\"N2\"><number:number number:decimal-places=\"2\" "
    "number:min-decimal-places=\"2\" number:min-integer-digits=\"1\"/></number:number-style>"
    "<number:number-style style:name=\"N0\"><number:number number:decimal-places=\"0\" "
    "number:min-decimal-places=\"0\" number:min-integer-digits=\"1\"/></number:number-style>"
    "<number:date-style style:name=\"D1\"><number:day number:style=\"long\"/>"
    "<number:text>/</number:text><number:month number:style=\"long\"/>"
    "<number:text>/</number:text><number:year number:style=\"long\"/></number:date-style>"
    "<number:text-style style:name=\"T1\"><number:text-content/></number:text-style>"
    "<style:style style:name=\"ceHeading\" style:family=\"table-cell\" "
    "style:parent-style-name=\"Default\"><style:text-properties fo:font-weight=\"bold\" "
    "style:font-weight-asian=\"bold\" style:font-weight-complex=\"bold\"/></style:style>"
    "<style:style style:name=\"ceText\" style:family=\"table-cell\" "
    "style:parent-style-name=\"Default\"/>"
    "<style:style style:name=\"ceIdentifier\" style:family=\"table-cell\" "
    "style:parent-style-name=\"Default\" style:data-style-name=\"T1\"/>"
    "<style:style style:name=\"ceAmount\" style:family=\"table-cell\" "
    "style:parent-style-name=\"Default\" style:data-style-name=\"N2\"/>"
    "<style:style style:name=\"ceWhole\" style:family=\"table-cell\" "
    "style:parent-style-name=\"Default\" style:data-style-name=\"N0\"/>"
    "<style:style style:name=\"ceDate\" style:family=\"table-cell\" "
    "style:parent-style-name=\"Default\" style:data-style-name=\"D1\"/>";

// The default style of a whole column, which also covers cells below the last written row, so a
// date typed there is shown like the others. The switch has no default, which lets a compiler warn
// of a kind left out; the last return serves values outside the enum.
std::string_view ColumnStyle(ColumnKind kind) {
  switch (kind) {
    case ColumnKind::kText: return "ceText";
    case ColumnKind::kIdentifier: return "ceIdentifier";
    case ColumnKind::kAmount: return "ceAmount";
    case ColumnKind::kWhole: return "ceWhole";
    case ColumnKind::kDate: return "ceDate";
  }
  return "ceText";
}

// The body may be a whole document, as for the manifest, or only the start of a root tag that the
// caller goes on appending to.
std::string Part(std::string_view body) {
  return std::string(kDeclaration) + std::string(body);
}

// A paragraph's text: a space that starts it or follows another as <text:s/>, tabs as
// <text:tab/>, so that a reader collapsing white space reads it as written.
void AppendParagraphText(std::string& xml, std::string_view text) {
  // Each pass takes one tab, one run of other characters or one run of spaces, and moves `at` past
  // it, so the loop ends. An empty text writes nothing.
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == '\t') {
      xml += "<text:tab/>";
      ++at;
      continue;
    }
    if (text[at] != ' ') {
      const std::size_t end = text.find_first_of(" \t", at);
      // With no space or tab left, `end` is npos and the length is far too large, which substr
      // cuts to the text's end; only `at` needs the real size.
      AppendXmlEscaped(xml, text.substr(at, end - at));
      at = end == std::string_view::npos ? text.size() : end;
      continue;
    }
    std::size_t spaces = text.find_first_not_of(' ', at);
    // Turns the position found into a count: in "a", three spaces, "b", the run starts at 1 and
    // the next letter is at 4, so 3. A run that ends the text is counted to its end.
    spaces = (spaces == std::string_view::npos ? text.size() : spaces) - at;
    // Past the paragraph's start one plain space can stand for itself, and the rest are counted:
    // the three spaces above become a plain one and a text:s with a count of 2. At the very start
    // a plain space could be dropped, so the whole run is counted.
    if (at > 0) {
      xml += ' ';
      --spaces;
      ++at;
    }
    if (spaces > 0) {
      xml += spaces == 1 ? "<text:s/>" : "<text:s text:c=\"" + std::to_string(spaces) + "\"/>";
      at += spaces;
    }
  }
}

// Paragraphs, one for each line of the text.
void AppendParagraphs(std::string& xml, std::string_view text) {
  // Always writes at least one paragraph: an empty text gives one empty paragraph, and a text
  // ending in a line feed gives an empty last one, so the number of paragraphs is the number of
  // line feeds plus one.
  for (;;) {
    const std::size_t end = text.find('\n');
    xml += "<text:p>";
    AppendParagraphText(xml, text.substr(0, end));
    xml += "</text:p>";
    if (end == std::string_view::npos) {
      return;
    }
    text.remove_prefix(end + 1);
  }
}

void AppendTextCell(std::string& xml, std::string_view text, std::string_view style,
                    bool& changed) {
  xml += "<table:table-cell table:style-name=\"";
  xml += style;
  xml += R"(" office:value-type="string">)";
  // Replacement runs on the whole text before it is split and escaped, so one flag covers all the
  // cell's lines. A string returned here lives until the statement ends, as long as the views into
  // it are used.
  AppendParagraphs(xml, ReplaceUnfitCharacters(text, changed));
  xml += "</table:table-cell>";
}

// The number is written twice: the value attribute has the stored form, the paragraph the form
// shown. For an amount of 1234.5 the paragraph says 1234.50; rounding there leaves the value
// attribute as it is.
void AppendNumberCell(std::string& xml, double number, std::string_view style, int decimals) {
  xml += "<table:table-cell table:style-name=\"";
  xml += style;
  xml += R"(" office:value-type="float" office:value=")";
  xml += StoredNumber(number);
  xml += R"("><text:p>)";
  xml += ShownNumber(number, decimals);
  xml += "</text:p></table:table-cell>";
}

// Only text takes the style passed in. Numbers and dates take the style of their own type, so an
// amount put in a text column still shows two decimals.
void AppendCell(std::string& xml, const CellToWrite& cell, std::string_view textStyle,
                bool& changed) {
  switch (cell.type) {
    // An empty cell still needs its element: cells carry no address and are placed by their order,
    // so leaving one out would shift the rest of the row left.
    case CellToWrite::Type::kEmpty: xml += "<table:table-cell/>"; break;
    case CellToWrite::Type::kText: AppendTextCell(xml, cell.text, textStyle, changed); break;
    case CellToWrite::Type::kAmount: AppendNumberCell(xml, cell.number, "ceAmount", 2); break;
    case CellToWrite::Type::kWhole: AppendNumberCell(xml, cell.number, "ceWhole", 0); break;
    case CellToWrite::Type::kDate:
      xml +=
          "<table:table-cell table:style-name=\"ceDate\" office:value-type=\"date\" "
          "office:date-value=\"" +
          IsoDateText(cell.date) + "\"><text:p>" + DayMonthYearText(cell.date) +
          "</text:p></table:table-cell>";
      break;
  }
}

// A row of cells; the headings' row (no columns given) in bold.
void AppendRow(std::string& xml, std::uint32_t number, const std::vector<CellToWrite>& cells,
               const std::vector<ColumnToWrite>& columns, std::vector<ChangedCell>& changed) {
  xml += "<table:table-row>";
  for (std::size_t column = 0; column < cells.size(); ++column) {
    // The order of the tests matters: a row may have more cells than there are columns, and the
    // size test must come before columns[column] is read. Such extra cells are plain text.
    const std::string_view textStyle = columns.empty()            ? "ceHeading"
                                       : column >= columns.size() ? "ceText"
                                       : columns[column].kind == ColumnKind::kIdentifier
                                           ? "ceIdentifier"
                                           : "ceText";
    // A fresh flag for each cell, so that one replaced text does not mark the cells after it.
    bool replaced = false;
    AppendCell(xml, cells[column], textStyle, replaced);
    if (replaced) {
      changed.push_back({number, static_cast<std::uint32_t>(column)});
    }
  }
  xml += "</table:table-row>";
}

// A width of 10 gives 10 * 0.19 + 0.2 = 2.1 centimetres. Rounding to thousandths drops the stray
// digits that binary fractions leave, which would otherwise reach the file.
std::string ColumnWidth(double characters) {
  const double centimetres = characters * kCentimetresPerCharacter + kPaddingCentimetres;
  return StoredNumber(std::round(centimetres * kThousandths) / kThousandths) + "cm";
}

std::string ContentPart(const SheetToWrite& sheet, std::vector<ChangedCell>& changed) {
  std::string xml = Part("<office:document-content");
  xml += kNamespaces;
  xml += "><office:automatic-styles>";
  xml += kAutomaticStyles;
  // Names the column styles co1, co2 and so on. The loop that writes the table's columns builds
  // the same names from the same index, so both must count alike.
  for (std::size_t index = 0; index < sheet.columns.size(); ++index) {
    xml += "<style:style style:name=\"co" + std::to_string(index + 1) +
           "\" style:family=\"table-column\"><style:table-column-properties "
           "style:column-width=\"" +
           ColumnWidth(sheet.columns[index].width) + "\"/></style:style>";
  }
  xml += "</office:automatic-styles><office:body><office:spreadsheet><table:table table:name=\"";
  // The sheet's name is not a cell and has no place to report, so a replacement in it is not
  // listed in `changed`.
  bool unused = false;
  AppendXmlEscaped(xml, ReplaceUnfitCharacters(sheet.name, unused));
  xml += "\">";
  std::vector<CellToWrite> headings;
  for (std::size_t index = 0; index < sheet.columns.size(); ++index) {
    xml += "<table:table-column table:style-name=\"co" + std::to_string(index + 1) +
           "\" table:default-cell-style-name=\"";
    xml += ColumnStyle(sheet.columns[index].kind);
    xml += "\"/>";
    // Headings become text cells and go through AppendRow like the others, so a replaced character
    // in one is reported as row 1.
    headings.push_back(CellToWrite::Text(sheet.columns[index].heading));
  }
  xml += "<table:table-header-rows>";
  AppendRow(xml, 1, headings, {}, changed);
  xml += "</table:table-header-rows>";
  // The headings took row 1, and the number is raised before each use, so the first row of cells
  // is 2.
  std::uint32_t number = 1;
  for (const std::vector<CellToWrite>& row : sheet.rows) {
    AppendRow(xml, ++number, row, sheet.columns, changed);
  }
  xml += "</table:table></office:spreadsheet></office:body></office:document-content>";
  return xml;
}

// Defines the "Default" style that the cell styles in kAutomaticStyles name as their parent.
std::string StylesPart() {
  std::string xml = Part("<office:document-styles");
  xml += kNamespaces;
  xml +=
      "><office:styles><style:default-style style:family=\"table-cell\"/>"
      "<style:style style:name=\"Default\" style:family=\"table-cell\"/>"
      "</office:styles></office:document-styles>";
  return xml;
}

// Appends the value as it is, so a caller must pass text already escaped for XML.
void AppendSetting(std::string& xml, std::string_view name, std::string_view type,
                   std::string_view value) {
  xml += "<config:config-item config:name=\"";
  xml += name;
  xml += "\" config:type=\"";
  xml += type;
  xml += "\">";
  xml += value;
  xml += "</config:config-item>";
}

// The view of the sheet with its first row frozen, as LibreOffice keeps it.
std::string SettingsPart(const SheetToWrite& sheet) {
  // The name gets the same replacement and escaping as in ContentPart, so that the view's entry
  // and the active table carry exactly the name the table has. It is escaped once here and then
  // used twice.
  bool unused = false;
  std::string name;
  AppendXmlEscaped(name, ReplaceUnfitCharacters(sheet.name, unused));
  std::string xml = Part("<office:document-settings");
  xml += kNamespaces;
  xml +=
      "><office:settings><config:config-item-set config:name=\"ooo:view-settings\">"
      "<config:config-item-map-indexed config:name=\"Views\"><config:config-item-map-entry>";
  AppendSetting(xml, "ViewId", "string", "view1");
  xml +=
      "<config:config-item-map-named config:name=\"Tables\">"
      "<config:config-item-map-entry config:name=\"" +
      name + "\">";
  AppendSetting(xml, "HorizontalSplitMode", "short", "0");
  AppendSetting(xml, "VerticalSplitMode", "short", "2");
  AppendSetting(xml, "HorizontalSplitPosition", "int", "0");
  // One row stays above the split, the headings' row, and PositionBottom starts the lower pane at
  // the next row, counted from 0.
  AppendSetting(xml, "VerticalSplitPosition", "int", "1");
  AppendSetting(xml, "ActiveSplitRange", "short", "2");
  AppendSetting(xml, "PositionLeft", "int", "0");
  AppendSetting(xml, "PositionRight", "int", "0");
  AppendSetting(xml, "PositionTop", "int", "0");
  AppendSetting(xml, "PositionBottom", "int", "1");
  xml += "</config:config-item-map-entry></config:config-item-map-named>";
  AppendSetting(xml, "ActiveTable", "string", name);
  xml +=
      "</config:config-item-map-entry></config:config-item-map-indexed>"
      "</config:config-item-set></office:settings></office:document-settings>";
  return xml;
}

}  // namespace

// `changed` is only added to, by ContentPart, row by row and from left to right; entries already
// in it stay.
std::string WriteOds(const SheetToWrite& sheet, std::vector<ChangedCell>& changed) {
  ZipWriter zip;
  zip.Add("mimetype", kMimeType, ZipCompression::kStored);  // first and stored, as ODF asks
  zip.Add("META-INF/manifest.xml", Part(kManifest), ZipCompression::kDeflated);
  zip.Add("styles.xml", StylesPart(), ZipCompression::kDeflated);
  zip.Add("settings.xml", SettingsPart(sheet), ZipCompression::kDeflated);
  zip.Add("content.xml", ContentPart(sheet, changed), ZipCompression::kDeflated);
  return zip.Finish();
}
