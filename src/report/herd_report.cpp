#include "report/herd_report.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "command/command_files.h"
#include "report/report_page.h"
#include "storage/file_name.h"

namespace fs = std::filesystem;

namespace {

// The page a refusal suggests writing: beside the herd data file, named after it.
fs::path SuggestedPage(const fs::path& herdFile) {
  const fs::path stem = herdFile.stem();
  if (stem.empty() || stem == "." || stem == "..") {
    return "herd.html";
  }
  fs::path page = herdFile.parent_path() / stem;
  page += herdFile.extension() == ".html" ? "-report.html" : ".html";
  return page;
}

}  // namespace

int RunReport(const CommandCall& call) {
  const std::vector<std::string>& operands = call.operands;
  if (operands.empty() || operands.size() > 2) {
    return call.mistyped("report takes a herd data file and, optionally, an HTML file");
  }
  if (operands.size() == 1 && call.Has(kReplaceOption)) {
    return call.mistyped("--replace needs an HTML file to replace");
  }
  const fs::path herdFile = PathFromUtf8(operands[0]);
  // A page's markup on the screen is of no use to anyone: it goes to a file, or to a pipe.
  if (operands.size() == 1 && call.outLeadsTo == Output::kTerminal) {
    call.err << "herd report: give an HTML file to write: herd report " << ShownInCommand(herdFile)
             << ' ' << ShownInCommand(SuggestedPage(herdFile)) << '\n';
    return kCommandMistyped;
  }
  const std::optional<fs::path> htmlFile =
      operands.size() == 2 ? std::optional<fs::path>(PathFromUtf8(operands[1])) : std::nullopt;
  const DecimalSign sign =
      call.Has(kDecimalCommaOption) ? DecimalSign::kComma : DecimalSign::kPoint;
  return ReportHerdFile(herdFile, htmlFile, call.Has(kReplaceOption), sign, call.out, call.err);
}

int ReportHerdFile(const fs::path& herdFile, const std::optional<fs::path>& htmlFile, bool replace,
                   DecimalSign sign, std::ostream& out, std::ostream& err) {
  const Existing existing = replace ? Existing::kReplace : Existing::kKeep;
  if (htmlFile &&
      (RefuseExisting(*htmlFile, existing, err) || RefuseSameFile(herdFile, *htmlFile, err))) {
    return kCommandFailed;
  }
  const std::optional<std::vector<FarmAnimal>> records =
      ReadHerdDataFile(herdFile, "no report was written", err, NoRecords::kAccepted);
  if (!records) {
    return kCommandFailed;
  }
  const auto writePage = [&](std::ostream& page) {
    WriteReportPage(page, herdFile.string(), *records,
                    PageOptions{.sign = sign, .weighings = {}, .targetKg = {}});
  };
  return WriteToFileOrOutput(htmlFile, existing, writePage, "the report", records->size(), out,
                             err);
}
