/*
 * Reads a worksheet in two passes over the same zip entry. ReadMergedAreas collects the merged
 * areas first; then SheetRows turns XML events into cells, using nested flags for sheetData, row
 * and cell. Start and End move those flags, AddText fills the buffer of the element being read,
 * EndCell makes a typed value from the buffers, and EndRow passes the finished row to the handler.
 * Rows must come in rising order, while the cells of a row may come in disorder.
 */
#include "workbook/xlsx_sheet.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "text/number_text.h"
#include "workbook/cell_reference.h"
#include "workbook/cell_value.h"
#include "workbook/merged_areas.h"
#include "workbook/workbook_problem.h"
#include "workbook/xlsx_escapes.h"
#include "workbook/xml_part.h"
#include "workbook/xml_reader.h"

namespace {

// Reads the sheet's <mergeCell ref="A1:B2"/> elements.
bool ReadMergedAreas(ZipArchive& zip, const ZipEntry& sheet, MergedAreas& areas,
                     WorkbookError& error) {
  XmlPart xml(zip, sheet);
  for (XmlEvent event = xml.Next(); event != XmlEvent::kDone; event = xml.Next()) {
    XmlReader& reader = xml.Reader();
    if (event == XmlEvent::kFailed) {
      error = xml.Error();
      return false;
    }
    if (event == XmlEvent::kStart && reader.LocalName() == "sheetData") {
      if (!reader.SkipElement()) {
        error = xml.Error();
        return false;
      }
      continue;
    }
    if (event != XmlEvent::kStart || reader.LocalName() != "mergeCell") {
      continue;
    }
    const std::string_view reference = reader.Attribute("ref").value_or("");
    const std::size_t colon = reference.find(':');
    // A reference without a colon, or one that cannot be read, is ignored: "B2" gives `first` but
    // no `last`.
    const auto first = ReadCellReference(reference.substr(0, colon), kXlsxRows, kXlsxColumns);
    const auto last = colon == std::string_view::npos
                          ? std::nullopt
                          : ReadCellReference(reference.substr(colon + 1), kXlsxRows, kXlsxColumns);
    if (first && last && !areas.Add({first->row, first->column, last->row, last->column})) {
      error = {WorkbookProblem::kDamagedWorkbook, sheet.name + ": more than 100000 merged areas"};
      return false;
    }
  }
  return true;
}

// Reads a sheet's rows and cells, one event of the XML at a time.
class SheetRows {
 public:
  // Keeps references, so the arguments must outlive the object.
  SheetRows(const ZipEntry& sheet, const XlsxSheetContext& context, MergedAreas& merged,
            const RowHandler& onRow)
      : sheet_(sheet), context_(context), merged_(merged), onRow_(onRow) {}

  // Reads the sheet from `xml`; false when it fails (error()) or the handler stops.
  bool Read(XmlPart& xml);
  [[nodiscard]] const WorkbookError& Error() const { return error_; }

 private:
  // The text of the cell's <v>, <f> or inline string, whichever is being read.
  enum class Reading { kNothing, kValue, kFormula, kInline };

  bool Start(const XmlReader& reader);
  bool AddText(std::string_view piece);
  bool End(std::string_view name);
  bool StartRow(const XmlReader& reader);
  bool StartCell(const XmlReader& reader);
  bool EndCell();
  bool EndRow();
  std::optional<CellValue> Value();
  std::optional<CellValue> TypedNumber();
  bool Fail(std::string_view why);

  const ZipEntry& sheet_;
  const XlsxSheetContext& context_;
  MergedAreas& merged_;
  const RowHandler& onRow_;
  WorkbookError error_;
  bool inSheetData_ = false;
  bool inRow_ = false;
  bool inCell_ = false;
  SheetRow row_;
  // 0 stands for no row yet, since rows count from 1.
  std::uint32_t lastRow_ = 0;
  // Signed, so that -1 can stand before column 0.
  std::int64_t lastColumn_ = -1;
  // The cell being read.
  std::uint32_t column_ = 0;
  std::string type_;
  std::uint64_t style_ = 0;
  Reading reading_ = Reading::kNothing;
  // These tell an empty element from a missing one, which the buffers alone cannot.
  bool hasValue_ = false;
  bool hasFormula_ = false;
  bool hasInline_ = false;
  std::string value_;
  std::string formula_;
  std::string inline_;
};

bool SheetRows::Fail(std::string_view why) {
  error_ = {WorkbookProblem::kDamagedWorkbook, sheet_.name + ": " + std::string(why)};
  return false;
}

bool SheetRows::Read(XmlPart& xml) {
  for (XmlEvent event = xml.Next(); event != XmlEvent::kDone; event = xml.Next()) {
    XmlReader& reader = xml.Reader();
    bool goOn = true;
    if (event == XmlEvent::kFailed) {
      goOn = false;
    } else if (event == XmlEvent::kStart) {
      // Phonetic runs (<rPh>) are left out of inline strings.
      goOn = reader.LocalName() == "rPh" ? reader.SkipElement() : Start(reader);
    } else if (event == XmlEvent::kEnd) {
      goOn = End(reader.LocalName());
    } else if (event == XmlEvent::kText) {
      goOn = AddText(reader.Text());
    }
    if (!goOn) {
      // An error found in the sheet is kept; the XML's own is taken over only when there is none.
      if (!error_.Failed() && xml.Error().Failed()) {
        error_ = xml.Error();
      }
      return false;
    }
  }
  return true;
}

// Text of the cell's <v>, <f> or inline string, as far as one is being read.
bool SheetRows::AddText(std::string_view piece) {
  // Drops text between elements, such as line breaks and indents.
  if (!inCell_ || reading_ == Reading::kNothing) {
    return true;
  }
  std::string& text = reading_ == Reading::kValue     ? value_
                      : reading_ == Reading::kFormula ? formula_
                                                      : inline_;
  // A text may come in several pieces, so the limit counts what is already held. Each of the three
  // buffers is measured alone.
  if (text.size() + piece.size() > kLongestXmlText) {
    error_ = {WorkbookProblem::kTooLong, sheet_.name + ": a cell of more than 1 MiB"};
    return false;
  }
  text += piece;
  return true;
}

bool SheetRows::Start(const XmlReader& reader) {
  const std::string_view name = reader.LocalName();
  if (name == "sheetData") {
    inSheetData_ = true;
  } else if (inSheetData_ && name == "row") {
    return StartRow(reader);
  } else if (inRow_ && name == "c") {
    return StartCell(reader);
  } else if (inCell_) {
    // Wrappers such as <is> and <r> give kNothing, and the <t> inside them then turns reading on
    // again, so the runs of an inline string join in inline_.
    reading_ = name == "v"   ? Reading::kValue
               : name == "f" ? Reading::kFormula
               : name == "t" ? Reading::kInline
                             : Reading::kNothing;
    hasValue_ = hasValue_ || reading_ == Reading::kValue;
    hasFormula_ = hasFormula_ || reading_ == Reading::kFormula;
    hasInline_ = hasInline_ || reading_ == Reading::kInline;
  }
  return true;
}

bool SheetRows::End(std::string_view name) {
  if (name == "sheetData") {
    inSheetData_ = false;
  } else if (inCell_ && name == "c") {
    return EndCell();
  } else if (inRow_ && name == "row") {
    return EndRow();
  } else if (inCell_ && (name == "v" || name == "f" || name == "t")) {
    reading_ = Reading::kNothing;
  }
  return true;
}

bool SheetRows::StartRow(const XmlReader& reader) {
  const std::optional<std::string_view> number = reader.Attribute("r");
  std::uint64_t row = std::uint64_t{lastRow_} + 1;
  if (number) {
    const std::optional<std::uint64_t> given = WholeAttribute(reader, "r", kXlsxRows);
    if (!given || *given == 0) {
      return Fail("a row number out of range");
    }
    row = *given;
  }
  // After row 5, a row 5 or 3 fails here; so does a row without a number after row 1048576.
  if (row <= lastRow_ || row > kXlsxRows) {
    return Fail("rows out of order or past row 1048576");
  }
  lastRow_ = static_cast<std::uint32_t>(row);
  lastColumn_ = -1;
  row_.number = lastRow_;
  row_.cells.clear();
  inRow_ = true;
  return true;
}

bool SheetRows::StartCell(const XmlReader& reader) {
  const std::optional<std::string_view> reference = reader.Attribute("r");
  if (reference) {
    const std::optional<CellPlace> place = ReadCellReference(*reference, kXlsxRows, kXlsxColumns);
    if (!place) {
      return Fail("a cell reference out of range");
    }
    // The reference's row is not used: the cell belongs to the <row> around it.
    column_ = place->column;
  } else if (lastColumn_ + 1 >= kXlsxColumns) {
    return Fail("a cell past column XFD");
  } else {
    // After a cell in column 2 (C), one without a reference goes to 3 (D).
    column_ = static_cast<std::uint32_t>(lastColumn_ + 1);
  }
  lastColumn_ = column_;
  type_ = reader.Attribute("t").value_or("n");
  // A style that WholeAttribute cannot give counts as style 0.
  style_ = WholeAttribute(reader, "s", UINT32_MAX).value_or(0);
  reading_ = Reading::kNothing;
  hasValue_ = hasFormula_ = hasInline_ = false;
  value_.clear();
  formula_.clear();
  inline_.clear();
  inCell_ = true;
  return true;
}

bool SheetRows::EndCell() {
  inCell_ = false;
  // A hidden cell is dropped before Value() runs, so a bad string index in it does not fail the
  // sheet.
  if (merged_.Hides(row_.number, column_)) {
    return true;
  }
  std::optional<CellValue> value = Value();
  // Value() reports failure through error_, since no value can also mean a blank cell. Blank cells
  // and empty texts are not stored.
  if (!error_.Failed() && value && !(value->type == CellType::kText && value->text.empty())) {
    row_.cells.push_back({column_, std::move(*value)});
  }
  return !error_.Failed();
}

bool SheetRows::EndRow() {
  inRow_ = false;
  // A row with no stored cells is not sent, so the handler sees gaps in the row numbers.
  if (row_.cells.empty()) {
    return true;
  }
  // Cells stand left to right; a column given twice keeps its first value.
  const auto byColumn = [](const SheetCell& a, const SheetCell& b) { return a.column < b.column; };
  // The sort must be stable: B=1, A=2, B=3 becomes A=2, B=1, B=3, and unique then keeps B=1. An
  // unstable sort could put B=3 first.
  std::stable_sort(row_.cells.begin(), row_.cells.end(), byColumn);
  const auto sameColumn = [](const SheetCell& a, const SheetCell& b) {
    return a.column == b.column;
  };
  row_.cells.erase(std::unique(row_.cells.begin(), row_.cells.end(), sameColumn), row_.cells.end());
  if (!onRow_(row_)) {
    // Stopping is the handler's choice and no failure, so ReadXlsxSheet returns a clear error,
    // just as after a full read.
    error_ = {};
    return false;
  }
  return true;
}

std::optional<CellValue> SheetRows::Value() {
  if (type_ == "inlineStr") {
    return hasInline_ ? std::optional(TextValue(DecodeXlsxEscapes(inline_))) : std::nullopt;
  }
  if (!hasValue_) {
    // A formula counts only when it has no stored result; with a <v> the result is used.
    return hasFormula_ ? std::optional(FormulaValue(formula_)) : std::nullopt;
  }
  if (type_ == "s") {
    const std::optional<std::uint64_t> index = WholeFromText<std::uint64_t>(value_);
    const std::optional<std::string_view> text =
        index ? context_.strings.At(static_cast<std::size_t>(*index)) : std::nullopt;
    if (!text) {
      Fail("a shared string that is not there");
      return std::nullopt;
    }
    // ReadSharedStrings has decoded the escapes already; a second round would turn a literal
    // "_x0041_" into "A".
    return TextValue(std::string(*text));
  }
  if (type_ == "str") {
    return TextValue(DecodeXlsxEscapes(value_));
  }
  if (type_ == "b") {
    // Anything but these four spellings stays as text.
    return value_ == "1" || value_ == "true"    ? BooleanValue(true)
           : value_ == "0" || value_ == "false" ? BooleanValue(false)
                                                : TextValue(value_);
  }
  if (type_ == "e") {
    return ErrorValue(value_);
  }
  if (type_ == "d") {
    const auto date = ReadIsoDate(value_);
    return date ? DateValue(*date) : TextValue(value_);
  }
  // Type "n" and types not named above end here.
  return TypedNumber();
}

// A number, or a date where its style shows one.
std::optional<CellValue> SheetRows::TypedNumber() {
  const std::optional<double> number = ReadFiniteNumber(value_);
  // Text that is no finite number is kept as it stands rather than failing the sheet.
  if (!number) {
    return TextValue(value_);
  }
  // A style index past the end of the list means no date.
  const bool dateStyle =
      style_ < context_.dateStyles.size() && context_.dateStyles[static_cast<std::size_t>(style_)];
  if (dateStyle) {
    // A serial that gives no date falls through and stays a number.
    if (const auto date = SerialDate(*number, context_.from1904)) {
      return DateValue(*date);
    }
  }
  return NumberValue(*number);
}

}  // namespace

WorkbookError ReadXlsxSheet(ZipArchive& zip, const ZipEntry& sheet, const XlsxSheetContext& context,
                            const RowHandler& onRow) {
  WorkbookError error;
  MergedAreas merged;
  if (!ReadMergedAreas(zip, sheet, merged, error)) {
    return error;
  }
  XmlPart xml(zip, sheet);
  SheetRows rows(sheet, context, merged, onRow);
  // The result is not needed: Error() tells a failure from a finished or stopped read.
  rows.Read(xml);
  return rows.Error();
}
