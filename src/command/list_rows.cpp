/*
 * Gives readers of lists their shared checks and wording: whether a text or record can be used,
 * why a workbook cell has no value, and how skipped rows and ignored columns are told. The reasons
 * returned are views of constant text, so they stay valid after the call; an empty view or nullopt
 * means there is nothing to object to.
 */
#include "command/list_rows.h"

#include <optional>
#include <string>
#include <string_view>

#include "command/csv_text.h"
#include "command/import_findings.h"
#include "workbook/cell_reference.h"
#include "workbook/cell_value.h"

namespace {

constexpr std::string_view kErrorReason =
    "is an error value; correct the formula or the cells it uses, and save the workbook again";
constexpr std::string_view kFormulaReason =
    "is a formula whose result the workbook does not hold; open it in its spreadsheet program "
    "and save it again, so that the results are saved";

// A formula as a spreadsheet shows it in its bar: "=D2*2" (an .ods formula "of:=[.D2]*2" without
// its namespace).
std::string ShownFormula(std::string_view formula) {
  if (formula.starts_with("of:")) {
    formula.remove_prefix(3);
  }
  return formula.starts_with('=') ? std::string(formula) : "=" + std::string(formula);
}

}  // namespace

std::string_view WhyNotListText(const CsvText& text) {
  if (!text.valid) {
    return "starts with the mark of UTF-16 text, but is not valid UTF-16";
  }
  if (text.utf8.find('\0') != std::string::npos) {
    return "is not a text file";
  }
  return {};
}

bool IsBlankRecord(std::string_view record) {
  // An empty record is blank too, while one holding a pair of quotes is not.
  return record.find_first_not_of(" \t,;") == std::string_view::npos;
}

ImportFinding SkippedRowsNotice(const FilePlaces& places, int firstFilled, int headerRow) {
  // The header row itself is not counted: first filled row 3 with header row 4 gives "row 3", and
  // 1 with 4 gives "rows 1 to 3".
  const std::string rows =
      firstFilled + 1 == headerRow
          ? "row " + std::to_string(firstFilled)
          : "rows " + std::to_string(firstFilled) + " to " + std::to_string(headerRow - 1);
  return {0, -1, "", "",
          (places.InWorkbook() ? SheetInReference(places.Sheet()) + ", " : std::string()) + rows +
              ", above the header row (row " + std::to_string(headerRow) + "), skipped"};
}

void IgnoredNames::Add(std::string_view name) {
  // Names past the sixth are counted but not stored, so eight names give six in quotes and " and 2
  // more".
  if (++count_ <= kShown) {
    shown_ += (shown_.empty() ? "\"" : ", \"") + ShownValue(name) + '"';
  }
}

std::string IgnoredNames::Text() const {
  return count_ > kShown ? shown_ + " and " + std::to_string(count_ - kShown) + " more" : shown_;
}

std::optional<std::string_view> WhyNoValue(const CellValue& value, std::string& shown) {
  switch (value.type) {
    case CellType::kError: shown = value.text; return kErrorReason;
    case CellType::kFormula: shown = ShownFormula(value.text); return kFormulaReason;
    // Here `shown` keeps whatever the caller had in it.
    default: return std::nullopt;
  }
}
