#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>

#include "command/command_call.h"
#include "report/page_text.h"

// herd report [--decimal-comma] HERDFILE [HTMLFILE] [--replace].
int RunReport(const CommandCall& call);

// Writes the report page of a herd data file to `htmlFile`, which must not exist yet unless
// `replace`, or to `out` when there is none, its numbers with the decimal sign given. Returns the
// exit status; nothing is written unless the whole herd data file could be read.
int ReportHerdFile(const std::filesystem::path& herdFile,
                   const std::optional<std::filesystem::path>& htmlFile, bool replace,
                   DecimalSign sign, std::ostream& out, std::ostream& err);
