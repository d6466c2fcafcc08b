#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "workbook/cell_value.h"
#include "workbook/workbook_problem.h"
#include "workbook/zip_archive.h"

// What the reader of one kind of workbook gives: its sheets' names and their rows.
class WorkbookFormat {
 public:
  WorkbookFormat() = default;
  WorkbookFormat(const WorkbookFormat&) = delete;
  WorkbookFormat& operator=(const WorkbookFormat&) = delete;
  WorkbookFormat(WorkbookFormat&&) = delete;
  WorkbookFormat& operator=(WorkbookFormat&&) = delete;
  virtual ~WorkbookFormat() = default;

  [[nodiscard]] virtual const std::vector<std::string>& SheetNames() const = 0;
  virtual WorkbookError ReadSheet(std::size_t index, const RowHandler& onRow) = 0;
};

// The longest sheet name kept (Excel allows 31 characters), and the most sheets.
inline constexpr std::size_t kLongestSheetName = 1024;
inline constexpr std::size_t kMostSheets = 10000;

// An .xlsx workbook whose main part is `workbookPart` (found through the package's
// relationships); none, with `error`, where its parts do not fit together.
std::unique_ptr<WorkbookFormat> OpenXlsx(ZipArchive& zip, std::string workbookPart,
                                         WorkbookError& error);

// An .ods workbook (its mimetype checked): none, with `error`, where content.xml fails.
std::unique_ptr<WorkbookFormat> OpenOds(ZipArchive& zip, WorkbookError& error);
