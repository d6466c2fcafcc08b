#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "command/command_call.h"
#include "exchange/csv_export.h"
#include "exchange/herd_import.h"
#include "workbook/workbook_reader.h"

// herd export [--decimal-comma] HERDFILE [FILE] [--replace] and
// herd import FILE HERDFILE [--sheet NAME] [--replace].
int RunExport(const CommandCall& call);
int RunImport(const CommandCall& call);

struct ExportOptions {
  CsvDialect dialect = CsvDialect::kComma;
  bool replace = false;                  // an existing file may be replaced
  std::optional<WorkbookKind> workbook;  // a workbook is written, not CSV text
};

// Turns a herd data file into a CSV file or a workbook (`file`, or CSV text to `out` when there is
// none). Returns the exit status; nothing is written unless the whole herd data file could be
// read.
int ExportHerdFile(const std::filesystem::path& herdFile,
                   const std::optional<std::filesystem::path>& file, ExportOptions options,
                   std::ostream& out, std::ostream& err);

struct ImportOptions {
  std::optional<std::string> sheet;  // the workbook's sheet to read
  bool replace = false;              // an existing herd data file may be replaced
};

// What a herd list's bytes hold: a workbook's, told by their content whatever the file's name
// (ImportHerdWorkbook), or else CSV text (ImportHerdCsv). A sheet can be chosen in a workbook
// alone. `fileName` is the file as a message names it.
HerdImport ImportHerdList(std::string bytes, std::string_view fileName,
                          const std::optional<std::string>& sheet);

// Turns a CSV file or a workbook (told by its content) into a herd data file, which must not
// exist yet unless `replace`. Returns the exit status; nothing is written unless every row of
// the list is right.
int ImportHerdListFile(const std::filesystem::path& listFile, const std::filesystem::path& herdFile,
                       const ImportOptions& options, std::ostream& out, std::ostream& err);
