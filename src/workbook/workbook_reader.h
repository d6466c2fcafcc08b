#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/cell_value.h"
#include "workbook/workbook_problem.h"

class ZipArchive;
class WorkbookFormat;

// The kinds of workbook read, told by their content, never by the file's name.
enum class WorkbookKind {
  kXlsx,  // Office Open XML: .xlsx, .xlsm (macros not read)
  kOds,   // OpenDocument: .ods
};

// The largest workbook file read: peak memory stays within 64 MiB for any file up to this size.
inline constexpr std::size_t kLargestWorkbookFile = std::size_t{8} << 20U;

// A workbook (.xlsx or .ods) held in memory: its sheets' names, and each sheet's rows streamed
// with their typed values, read only when asked for. Every failure is an error value with its
// reason; nothing is thrown but a lack of memory.
class Workbook {
 public:
  // Tells the kind of `bytes` (a whole file) and reads its list of sheets. On failure, none, and
  // `error` says why: an .xls or password-protected file, a damaged zip, no workbook, ...
  static std::unique_ptr<Workbook> Open(std::string bytes, WorkbookError& error);

  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;
  Workbook(Workbook&&) = delete;
  Workbook& operator=(Workbook&&) = delete;
  ~Workbook();

  [[nodiscard]] WorkbookKind Kind() const { return kind_; }
  // The sheets' names in the workbook's order.
  [[nodiscard]] const std::vector<std::string>& SheetNames() const;
  // Streams the rows of the sheet at `index` of SheetNames() to `onRow`. The error is kNone when
  // every row was read or `onRow` stopped the reading.
  WorkbookError ReadSheet(std::size_t index, const RowHandler& onRow);
  // The same for the first sheet of that name (compared as written); kNoSuchSheet for none.
  WorkbookError ReadSheet(std::string_view name, const RowHandler& onRow);

 private:
  Workbook(std::string bytes, WorkbookKind kind);

  std::string bytes_;
  WorkbookKind kind_;
  std::unique_ptr<ZipArchive> zip_;
  std::unique_ptr<WorkbookFormat> format_;
};
