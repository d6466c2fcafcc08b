#include "exchange/herd_exchange.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "command/command_files.h"
#include "exchange/csv_export.h"
#include "exchange/csv_import.h"
#include "exchange/import_report.h"
#include "storage/file_name.h"
#include "storage/herd_file_text.h"

namespace fs = std::filesystem;

int RunExport(const CommandCall& call) {
  const std::vector<std::string>& operands = call.operands;
  if (operands.empty() || operands.size() > 2) {
    return call.mistyped("export takes a herd data file and, optionally, a CSV file");
  }
  if (operands.size() == 1 && call.Has(kReplaceOption)) {
    return call.mistyped("--replace needs a CSV file to replace");
  }
  const std::optional<fs::path> csvFile =
      operands.size() == 2 ? std::optional<fs::path>(PathFromUtf8(operands[1])) : std::nullopt;
  const ExportOptions options{
      call.Has(kDecimalCommaOption) ? CsvDialect::kDecimalComma : CsvDialect::kComma,
      call.Has(kReplaceOption)};
  return ExportHerdFile(PathFromUtf8(operands[0]), csvFile, options, call.out, call.err);
}

int RunImport(const CommandCall& call) {
  if (call.operands.size() != 2) {
    return call.mistyped("import takes a CSV file and a herd data file");
  }
  return ImportCsvFile(PathFromUtf8(call.operands[0]), PathFromUtf8(call.operands[1]),
                       call.Has(kReplaceOption), call.out, call.err);
}

int ExportHerdFile(const fs::path& herdFile, const std::optional<fs::path>& csvFile,
                   ExportOptions options, std::ostream& out, std::ostream& err) {
  const Existing existing = options.replace ? Existing::kReplace : Existing::kKeep;
  if (csvFile &&
      (RefuseSameFile(herdFile, *csvFile, err) || RefuseExisting(*csvFile, existing, err))) {
    return kCommandFailed;
  }
  const std::optional<std::vector<FarmAnimal>> records =
      ReadHerdDataFile(herdFile, "nothing was exported", err);
  if (!records) {
    return kCommandFailed;
  }
  const auto writeCsv = [&records, &options](std::ostream& to) {
    WriteHerdCsv(to, *records, options.dialect);
  };
  return WriteToFileOrOutput(csvFile, existing, writeCsv, "the CSV text", records->size(), out,
                             err);
}

int ImportCsvFile(const fs::path& csvFile, const fs::path& herdFile, bool replace,
                  std::ostream& out, std::ostream& err) {
  const Existing existing = replace ? Existing::kReplace : Existing::kKeep;
  if (RefuseExisting(herdFile, existing, err)) {
    return kCommandFailed;
  }
  if (RefuseSameFile(csvFile, herdFile, err)) {
    return kCommandFailed;
  }
  std::optional<std::string> text = ReadWholeFile(csvFile, kLargestCsvText, err);
  if (!text) {
    return kCommandFailed;
  }
  const HerdImport result = ImportHerdCsv(std::move(*text), Shown(csvFile));
  if (!result.refusals.empty()) {
    ReportFindings(err, Shown(csvFile), result.places, result.refusals);
    err << "nothing was written to " << Shown(herdFile) << '\n';
    return kCommandFailed;
  }
  ReportNotices(err, Shown(csvFile), result.places, result.notices);
  if (!WriteFileSafely(herdFile, HerdFileText(result.records), existing, err)) {
    return kCommandFailed;
  }
  ReportWritten(out, herdFile, result.records.size());
  return kCommandDone;
}
