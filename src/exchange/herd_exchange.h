#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>

#include "command/command_call.h"
#include "exchange/csv_export.h"

// herd export [--decimal-comma] HERDFILE [CSVFILE] [--replace] and
// herd import CSVFILE HERDFILE [--replace].
int RunExport(const CommandCall& call);
int RunImport(const CommandCall& call);

struct ExportOptions {
  CsvDialect dialect = CsvDialect::kComma;
  bool replace = false;  // an existing CSV file may be replaced
};

// Turns a herd data file into a CSV file (`csvFile`, or `out` when there is none). Returns the
// exit status; nothing is written unless the whole herd data file could be read.
int ExportHerdFile(const std::filesystem::path& herdFile,
                   const std::optional<std::filesystem::path>& csvFile, ExportOptions options,
                   std::ostream& out, std::ostream& err);

// Turns a CSV file into a herd data file, which must not exist yet unless `replace`. Returns the
// exit status; nothing is written unless every row of the CSV file is right.
int ImportCsvFile(const std::filesystem::path& csvFile, const std::filesystem::path& herdFile,
                  bool replace, std::ostream& out, std::ostream& err);
