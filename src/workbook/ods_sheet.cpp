#include "workbook/ods_sheet.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "text/number_text.h"
#include "workbook/cell_value.h"
#include "workbook/workbook_problem.h"
#include "workbook/xml_part.h"
#include "workbook/xml_reader.h"

namespace {

// The error texts of Excel and LibreOffice's own ("Err:502"), which a formula's string result
// holds in a file that does not mark errors as such.
bool IsErrorText(std::string_view text) {
  static constexpr std::array<std::string_view, 7> kErrors = {
      "#N/A", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#NULL!"};
  if (std::ranges::find(kErrors, text) != kErrors.end()) {
    return true;
  }
  constexpr std::size_t kCodeLength = 3;
  return text.starts_with("Err:") && text.size() == 4 + kCodeLength &&
         std::ranges::all_of(text.substr(4), [](char c) { return c >= '0' && c <= '9'; });
}

// What a cell's attributes and paragraphs say.
struct OdsCell {
  std::string valueType;
  std::string calcType;  // LibreOffice's calcext:value-type, "error" for an error
  std::optional<std::string> value;
  std::optional<std::string> dateValue;
  std::optional<std::string> booleanValue;
  std::optional<std::string> stringValue;
  std::optional<std::string> formula;
  std::string text;  // the paragraphs, joined with line feeds

  [[nodiscard]] std::optional<CellValue> Value() const;
};

std::optional<CellValue> OdsCell::Value() const {
  if (calcType == "error" ||
      (formula && valueType == "string" && stringValue == "" && IsErrorText(text))) {
    return ErrorValue(text);
  }
  if (valueType == "float" || valueType == "percentage" || valueType == "currency") {
    const std::optional<double> number = ReadFiniteNumber(value.value_or(""));
    return number ? NumberValue(*number) : TextValue(text);
  }
  if (valueType == "date") {
    const auto date = ReadIsoDate(dateValue.value_or(""));
    return date ? DateValue(*date) : TextValue(text);
  }
  if (valueType == "boolean") {
    return BooleanValue(booleanValue == "true" || booleanValue == "1");
  }
  if (valueType.empty() && formula) {
    return FormulaValue(*formula);
  }
  if (valueType == "string" && stringValue) {
    return stringValue->empty() ? std::nullopt : std::optional(TextValue(*stringValue));
  }
  return text.empty() ? std::nullopt : std::optional(TextValue(text));
}

// Reads one table's rows from the XML, expanding repeats within the caps.
class TableRows {
 public:
  TableRows(XmlPart& xml, const RowHandler& onRow) : xml_(xml), onRow_(onRow) {}
  // False when reading failed (Error()) or the handler stopped it.
  bool Read();
  [[nodiscard]] const WorkbookError& Error() const { return error_; }

 private:
  bool ReadRow();
  bool ReadCell(bool covered);
  bool ReadCellContent(OdsCell& cell);
  bool ReadParagraph(std::string& text);
  bool ReadParagraphElement(std::string& text, bool& spaceBefore);
  bool AddCells(CellValue value, std::uint64_t repeated);
  bool GiveRows(std::uint64_t repeated);
  [[nodiscard]] std::uint64_t Repeats(std::string_view attribute) const;
  bool Fail(WorkbookProblem problem, std::string_view why);
  bool Failed();

  XmlPart& xml_;
  const RowHandler& onRow_;
  WorkbookError error_;
  std::uint64_t row_ = 0;     // rows before the one being read
  std::uint64_t column_ = 0;  // columns before the cell being read
  std::uint64_t repeatedCells_ = 0;
  SheetRow given_;
};

bool TableRows::Fail(WorkbookProblem problem, std::string_view why) {
  if (!error_.Failed()) {
    error_ = {problem, "content.xml: " + std::string(why)};
  }
  return false;
}

bool TableRows::Failed() {
  error_ = xml_.Error();
  return false;
}

// A repeat count: 1 where there is none (or none that reads), a count past any sheet's size
// where it is more than 64 bits hold.
std::uint64_t TableRows::Repeats(std::string_view attribute) const {
  constexpr std::uint64_t kPastAnySheet = std::uint64_t{1} << 40U;
  const std::string_view text = xml_.Reader().Attribute(attribute).value_or("");
  if (text.empty() || !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; })) {
    return 1;
  }
  const std::optional<std::uint64_t> count = WholeFromText<std::uint64_t>(text);
  return std::clamp<std::uint64_t>(count.value_or(kPastAnySheet), 1, kPastAnySheet);
}

bool TableRows::Read() {
  for (XmlEvent event = xml_.Next();
       event != XmlEvent::kEnd || xml_.Reader().Name() != "table:table"; event = xml_.Next()) {
    if (event == XmlEvent::kFailed || event == XmlEvent::kDone) {
      return Failed();
    }
    if (event != XmlEvent::kStart) {
      continue;
    }
    const std::string_view name = xml_.Reader().Name();
    if (name == "table:table-row") {
      if (!ReadRow()) {
        return false;
      }
    } else if (name != "table:table-row-group" && name != "table:table-header-rows" &&
               name != "table:table-rows" && !xml_.Reader().SkipElement()) {
      return Failed();
    }
  }
  return true;
}

bool TableRows::ReadRow() {
  const std::uint64_t repeated = Repeats("table:number-rows-repeated");
  column_ = 0;
  given_.cells.clear();
  for (XmlEvent event = xml_.Next(); event != XmlEvent::kEnd; event = xml_.Next()) {
    if (event == XmlEvent::kFailed || event == XmlEvent::kDone) {
      return Failed();
    }
    if (event != XmlEvent::kStart) {
      continue;
    }
    const std::string_view name = xml_.Reader().Name();
    const bool covered = name == "table:covered-table-cell";
    if (covered || name == "table:table-cell") {
      if (!ReadCell(covered)) {
        return false;
      }
    } else if (!xml_.Reader().SkipElement()) {
      return Failed();
    }
  }
  return GiveRows(repeated);
}

bool TableRows::ReadCell(bool covered) {
  const XmlReader& reader = xml_.Reader();
  const std::uint64_t repeated = Repeats("table:number-columns-repeated");
  OdsCell cell;
  const auto attribute = [&reader](std::string_view name) {
    const auto value = reader.Attribute(name);
    return value ? std::optional<std::string>(*value) : std::nullopt;
  };
  cell.valueType = attribute("office:value-type").value_or("");
  cell.calcType = attribute("calcext:value-type").value_or("");
  cell.value = attribute("office:value");
  cell.dateValue = attribute("office:date-value");
  cell.booleanValue = attribute("office:boolean-value");
  cell.stringValue = attribute("office:string-value");
  cell.formula = attribute("table:formula");
  if (!ReadCellContent(cell)) {
    return false;
  }
  std::optional<CellValue> value = covered ? std::nullopt : cell.Value();
  if (value) {
    return AddCells(std::move(*value), repeated);
  }
  column_ = std::min(column_ + repeated, kOdsColumns + 1);  // empty cells only move on
  return true;
}

// The cell's paragraphs (text:p, text:h); annotations, frames and the like are left out.
bool TableRows::ReadCellContent(OdsCell& cell) {
  bool firstParagraph = true;
  for (XmlEvent event = xml_.Next(); event != XmlEvent::kEnd; event = xml_.Next()) {
    if (event == XmlEvent::kFailed || event == XmlEvent::kDone) {
      return Failed();
    }
    if (event != XmlEvent::kStart) {
      continue;
    }
    const std::string_view name = xml_.Reader().Name();
    if (name == "text:p" || name == "text:h") {
      if (!firstParagraph) {
        cell.text += '\n';
      }
      firstParagraph = false;
      if (!ReadParagraph(cell.text)) {
        return false;
      }
    } else if (!xml_.Reader().SkipElement()) {
      return Failed();
    }
  }
  return true;
}

// Appends a piece of a paragraph's text, white space in it collapsed to single spaces;
// `spaceBefore` says whether what went before ends in collapsible space (or is the start).
void AppendCollapsed(std::string& text, std::string_view piece, bool& spaceBefore) {
  for (const char c : piece) {
    const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r';
    if (!space || !spaceBefore) {
      text += space ? ' ' : c;
    }
    spaceBefore = space;
  }
}

// A paragraph's text as ODF reads it: white space in the XML collapsed to single spaces (none at
// the paragraph's start), <text:s text:c="n"/> n spaces, tabs and line breaks as such, spans and
// links by their text; notes and frames inside it left out.
bool TableRows::ReadParagraph(std::string& text) {
  const std::size_t depth = xml_.Reader().Depth() - 1;
  bool spaceBefore = true;  // at the start, white space is dropped
  for (;;) {
    const XmlEvent event = xml_.Next();
    if (event == XmlEvent::kFailed || event == XmlEvent::kDone) {
      return Failed();
    }
    if (text.size() > kLongestXmlText) {
      return Fail(WorkbookProblem::kTooLong, "a cell of more than 1 MiB");
    }
    const XmlReader& reader = xml_.Reader();
    if (event == XmlEvent::kEnd && reader.Depth() == depth) {
      return true;
    }
    if (event == XmlEvent::kText) {
      AppendCollapsed(text, reader.Text(), spaceBefore);
    } else if (event == XmlEvent::kStart && !ReadParagraphElement(text, spaceBefore)) {
      return false;
    }
  }
}

// An element inside a paragraph, just started: a space, a tab or a line break, or one whose text
// is left out; others (spans, links) are read on for their text.
bool TableRows::ReadParagraphElement(std::string& text, bool& spaceBefore) {
  const XmlReader& reader = xml_.Reader();
  const std::string_view name = reader.Name();
  if (name == "text:s") {
    const std::uint64_t count = WholeAttribute(reader, "text:c", kLongestXmlText).value_or(1);
    text.append(static_cast<std::size_t>(count), ' ');
  } else if (name == "text:tab") {
    text += '\t';
  } else if (name == "text:line-break") {
    text += '\n';
  } else if (name == "text:note" || name == "office:annotation" || name.starts_with("draw:")) {
    return xml_.Reader().SkipElement() || Failed();
  } else {
    return true;
  }
  spaceBefore = false;
  return true;
}

bool TableRows::AddCells(CellValue value, std::uint64_t repeated) {
  if (column_ + repeated > kOdsColumns || row_ >= kOdsRows) {
    return Fail(WorkbookProblem::kTooManyRepeats, "a value past LibreOffice's last row or column");
  }
  repeatedCells_ += repeated - 1;
  if (repeatedCells_ > kMostRepeatedCells) {
    return Fail(WorkbookProblem::kTooManyRepeats, "repeats that make more than a million cells");
  }
  for (std::uint64_t copy = 1; copy < repeated; ++copy) {
    given_.cells.push_back({static_cast<std::uint32_t>(column_++), value});
  }
  given_.cells.push_back({static_cast<std::uint32_t>(column_++), std::move(value)});
  return true;
}

bool TableRows::GiveRows(std::uint64_t repeated) {
  if (given_.cells.empty()) {
    row_ = std::min(row_ + repeated, kOdsRows + 1);  // empty rows only move on
    return true;
  }
  if (row_ + repeated > kOdsRows) {
    return Fail(WorkbookProblem::kTooManyRepeats, "a value past LibreOffice's last row");
  }
  repeatedCells_ += (repeated - 1) * given_.cells.size();
  if (repeatedCells_ > kMostRepeatedCells) {
    return Fail(WorkbookProblem::kTooManyRepeats, "repeats that make more than a million cells");
  }
  for (std::uint64_t copy = 0; copy < repeated; ++copy) {
    given_.number = static_cast<std::uint32_t>(++row_);
    if (!onRow_(given_)) {
      return false;
    }
  }
  return true;
}

}  // namespace

WorkbookError ReadOdsTable(XmlPart& xml, const RowHandler& onRow) {
  TableRows rows(xml, onRow);
  rows.Read();
  return rows.Error();
}
