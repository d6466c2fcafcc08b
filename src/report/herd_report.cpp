#include "report/herd_report.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "command/command_files.h"
#include "command/file_kinds.h"
#include "report/report_page.h"

namespace fs = std::filesystem;

int RunReport(const CommandCall& call) {
  const std::vector<std::string>& operands = call.operands;
  if (operands.empty() || operands.size() > 2) {
    return call.mistyped("report takes a herd data file and, optionally, an HTML file");
  }
  const std::optional<fs::path> htmlFile =
      operands.size() == 2 ? std::optional<fs::path>(operands[1]) : std::nullopt;
  return ReportHerdFile(operands[0], htmlFile, call.Has("--replace"), call.out, call.err);
}

int ReportHerdFile(const fs::path& herdFile, const std::optional<fs::path>& htmlFile, bool replace,
                   std::ostream& out, std::ostream& err) {
  const Existing existing = replace ? Existing::kReplace : Existing::kKeep;
  if (htmlFile &&
      (RefuseExisting(*htmlFile, existing, err) || RefuseSameFile(herdFile, *htmlFile, err))) {
    return kCommandFailed;
  }
  if (RefuseOtherKind(herdFile, err)) {
    return kCommandFailed;
  }
  const std::optional<std::vector<FarmAnimal>> records =
      ReadHerdDataFile(herdFile, "no report was written", err, NoRecords::kAccepted);
  if (!records) {
    return kCommandFailed;
  }
  const std::string page = ReportPage(herdFile.string(), *records);
  if (!htmlFile) {
    out << page << std::flush;
    if (!out) {
      err << "herd: the report could not be written to standard output\n";
      return kCommandFailed;
    }
    return kCommandDone;
  }
  if (!WriteFileSafely(*htmlFile, page, existing, err)) {
    return kCommandFailed;
  }
  ReportWritten(out, *htmlFile, records->size());
  return kCommandDone;
}
