/*
 * Picks the writer for the kind of workbook and makes the stored and shown texts of numbers.
 */
#include "workbook/workbook_writer.h"

#include <array>
#include <charconv>
#include <string>
#include <system_error>

#include "workbook/cell_value.h"
#include "workbook/sheet_writing.h"

WrittenWorkbook WriteWorkbook(const SheetToWrite& sheet, WorkbookKind kind) {
  WrittenWorkbook written;
  written.bytes = kind == WorkbookKind::kXlsx ? WriteXlsx(sheet, written.changed)
                                              : WriteOds(sheet, written.changed);
  return written;
}

std::string StoredNumber(double number) {
  return ShortestNumberText(number);
}

std::string ShownNumber(double number, int decimals) {
  // The largest double has 309 digits before the point, so with a sign and two decimals it fits.
  // If more decimals overflow the array, the stored text is used instead.
  std::array<char, 400> digits{};
  const double shown = number == 0 ? 0 : number;  // no "-0.00"
  const auto [end, error] =
      std::to_chars(digits.begin(), digits.end(), shown, std::chars_format::fixed, decimals);
  return error == std::errc() ? std::string(digits.begin(), end) : StoredNumber(number);
}
