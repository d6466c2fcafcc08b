#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <vector>

#include "command/command_call.h"
#include "report/page_text.h"

// herd report [--decimal-comma] HERDFILE [HTMLFILE] [--weighings FILE]... [--target-weight KG]
// [--replace].
int RunReport(const CommandCall& call);

struct ReportOptions {
  bool replace = false;  // an existing HTML file may be replaced
  DecimalSign sign = DecimalSign::kPoint;
  std::vector<std::filesystem::path> weighingFiles;  // none: no growth section
  std::optional<double> targetKg;
};

// Writes the report page of a herd data file to `htmlFile`, which must not exist yet unless
// `replace`, or to `out` when there is none, with the weighings of the weighing files. Returns the
// exit status; nothing is written unless the whole herd data file and every weighing file could
// be read.
int ReportHerdFile(const std::filesystem::path& herdFile,
                   const std::optional<std::filesystem::path>& htmlFile,
                   const ReportOptions& options, std::ostream& out, std::ostream& err);
