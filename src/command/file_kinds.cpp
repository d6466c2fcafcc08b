/*
 * Tells from the first bytes of a file whether it is a spreadsheet's own file or a CSV herd list.
 * FindSpreadsheetKind compares signatures and, in a ZIP archive, the name of the first entry.
 * StartsLikeHerdCsv decodes the bytes as CSV text and counts the cells of the first line that name
 * a herd column.
 */
#include "command/file_kinds.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "command/csv_table.h"
#include "command/csv_text.h"
#include "command/herd_columns.h"

std::optional<SpreadsheetKind> FindSpreadsheetKind(std::string_view firstBytes) {
  constexpr std::size_t kFirstZipName = 30;
  if (firstBytes.starts_with("PK\x03\x04")) {
    // The entry's name follows the 30 fixed bytes of a ZIP local header; the min keeps substr from
    // throwing on shorter input.
    const std::string_view name = firstBytes.substr(std::min(kFirstZipName, firstBytes.size()));
    // OpenDocument stores its mimetype entry first and uncompressed, so the content directly
    // follows the name.
    if (name.starts_with("mimetypeapplication/vnd.oasis.opendocument.spreadsheet")) {
      return SpreadsheetKind{"a LibreOffice or OpenOffice spreadsheet (.ods)"};
    }
    if (name.starts_with("[Content_Types].xml") || name.starts_with("xl/") ||
        name.starts_with("_rels/") || name.starts_with("docProps/")) {
      return SpreadsheetKind{"an Excel workbook (.xlsx)"};
    }
    return SpreadsheetKind{"a ZIP archive (a spreadsheet's .xlsx or .ods?)"};
  }
  if (firstBytes.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
    return SpreadsheetKind{"an Excel 97-2003 workbook (.xls)", false};
  }
  return std::nullopt;
}

bool StartsLikeHerdCsv(std::string_view firstBytes) {
  std::string bytes(firstBytes);
  // A UTF-16 text cut in the middle of a character is cut before it.
  if ((bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) && bytes.size() % 2 != 0) {
    bytes.pop_back();
  }
  const CsvText text = DecodeCsvText(std::move(bytes));
  std::string_view line;
  if (!text.valid || !CsvLines(text.utf8).Next(line)) {
    return false;
  }
  // Counts cells, so a column named twice counts as two.
  int herdColumns = 0;
  CellSplitter splitter;
  static_cast<void>(splitter.Split(line, ChooseSeparator(line),
                                   [&herdColumns](std::size_t /*place*/, std::string_view cell) {
                                     herdColumns += ReadHeaderName(cell).column ? 1 : 0;
                                   }));
  return herdColumns >= 2;
}
