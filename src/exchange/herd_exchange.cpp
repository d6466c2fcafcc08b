#include "exchange/herd_exchange.h"

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

#include "exchange/csv_export.h"
#include "exchange/csv_import.h"
#include "exchange/exchange_files.h"
#include "exchange/import_report.h"
#include "records/herd_rules.h"
#include "storage/file_access.h"
#include "storage/herd_file_text.h"

namespace fs = std::filesystem;

namespace {

std::string_view WhyNotRead(HerdFileVerdict verdict) {
  switch (verdict) {
    case HerdFileVerdict::kNoData: return "holds no records";
    case HerdFileVerdict::kTooManyRecords: return "holds more records than the register has slots";
    case HerdFileVerdict::kNotValid:
    case HerdFileVerdict::kRecords: break;
  }
  return "is not a valid herd data file";
}

void ReportWritten(std::ostream& out, const fs::path& file, std::size_t animals) {
  out << file.string() << ": " << animals << (animals == 1 ? " animal" : " animals")
      << " written\n";
}

bool RefuseSameFile(const fs::path& read, const fs::path& written, std::ostream& err) {
  if (!SameFile(read, written)) {
    return false;
  }
  err << written.string() << ": is the file being read; choose another name\n";
  return true;
}

}  // namespace

int ExportHerdFile(const fs::path& herdFile, const std::optional<fs::path>& csvFile,
                   std::ostream& out, std::ostream& err) {
  if (csvFile && RefuseSameFile(herdFile, *csvFile, err)) {
    return 1;
  }
  std::ifstream file;
  if (!OpenForReading(herdFile, file, err)) {
    return 1;
  }
  const HerdFileContent content = ReadHerdFile(file, kHerdCapacity);
  if (content.verdict != HerdFileVerdict::kRecords) {
    err << herdFile.string() << ": " << WhyNotRead(content.verdict) << "; nothing was exported\n";
    return 1;
  }
  std::ostringstream csv;
  WriteHerdCsv(csv, content.records);
  if (!csvFile) {
    out << csv.view() << std::flush;
    if (!out) {
      err << "herd: the CSV text could not be written to standard output\n";
      return 1;
    }
    return 0;
  }
  if (!WriteFileSafely(*csvFile, csv.view(), err)) {
    return 1;
  }
  ReportWritten(out, *csvFile, content.records.size());
  return 0;
}

int ImportCsvFile(const fs::path& csvFile, const fs::path& herdFile, bool replace,
                  std::ostream& out, std::ostream& err) {
  if (!replace && NameIsTaken(herdFile)) {
    err << herdFile.string() << ": already exists; add --replace to replace it\n";
    return 1;
  }
  if (RefuseSameFile(csvFile, herdFile, err)) {
    return 1;
  }
  const std::optional<std::string> text = ReadWholeFile(csvFile, kLargestCsvText, err);
  if (!text) {
    return 1;
  }
  const HerdImport result = ImportHerdCsv(*text);
  ReportFindings(err, csvFile.string(), result.notices);
  if (!result.refusals.empty()) {
    ReportFindings(err, csvFile.string(), result.refusals);
    err << "nothing was written to " << herdFile.string() << '\n';
    return 1;
  }
  if (!WriteFileSafely(herdFile, HerdFileText(result.records), err)) {
    return 1;
  }
  ReportWritten(out, herdFile, result.records.size());
  return 0;
}
