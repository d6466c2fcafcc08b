#pragma once

#include <vector>

#include "workbook/workbook_problem.h"
#include "workbook/workbook_reader.h"
#include "workbook/xlsx_shared_parts.h"
#include "workbook/zip_archive.h"

// What the cells of an .xlsx sheet refer to.
struct XlsxSheetContext {
  const SharedStrings& strings;
  const std::vector<bool>& dateStyles;
  bool from1904 = false;
};

// Excel's limits: a cell beyond XFD1048576 is taken for damage.
inline constexpr std::uint32_t kXlsxRows = 1048576;
inline constexpr std::uint32_t kXlsxColumns = 16384;

// Streams the rows of an .xlsx sheet part to `onRow`: its merged areas are read first (they stand
// after the cells), then each row's cells with their typed values, a merged area's value in its
// top-left cell alone.
WorkbookError ReadXlsxSheet(ZipArchive& zip, const ZipEntry& sheet, const XlsxSheetContext& context,
                            const RowHandler& onRow);
