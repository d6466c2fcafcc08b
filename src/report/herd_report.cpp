/*
 * Carries out the report command. RunReport checks the operands and options and turns them into
 * paths and ReportOptions; ReportHerdFile then does the reading and writing. The output file is
 * checked before anything is read, the weighings are read after the herd because they are read
 * against its records, and the page is written last. Each step that fails ends the run with its
 * exit status.
 */
#include "report/herd_report.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "command/command_files.h"
#include "command/herd_values.h"
#include "report/report_page.h"
#include "report/weighing_files.h"
#include "report/weighing_list.h"
#include "report/weighings.h"
#include "storage/file_name.h"

namespace fs = std::filesystem;

namespace {

// The page a refusal suggests writing: beside the herd data file, named after it.
fs::path SuggestedPage(const fs::path& herdFile) {
  const fs::path stem = herdFile.stem();
  // A path that ends in a separator has an empty stem, and "." and ".." are their own stems; none
  // of them can name a page.
  if (stem.empty() || stem == "." || stem == "..") {
    return "herd.html";
  }
  fs::path page = herdFile.parent_path() / stem;
  // "farm/cows.dat" suggests "farm/cows.html", but "farm/cows.html" suggests
  // "farm/cows-report.html", as the page would otherwise take the name of the herd file itself.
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
  // An empty path here means that the page goes to `call.out`.
  const std::optional<fs::path> htmlFile =
      operands.size() == 2 ? std::optional<fs::path>(PathFromUtf8(operands[1])) : std::nullopt;
  ReportOptions options{
      .replace = call.Has(kReplaceOption),
      .sign = call.Has(kDecimalCommaOption) ? DecimalSign::kComma : DecimalSign::kPoint,
      .weighingFiles = {},
      .targetKg = {}};
  for (const std::string& file : call.Values(kWeighingsOption)) {
    if (file.empty()) {
      return call.mistyped("--weighings needs a file of weighings");
    }
    options.weighingFiles.push_back(PathFromUtf8(file));
  }
  // Tested after the weighing files are collected, since a target weight is refused without them.
  if (const std::optional<std::string> target = call.Value(kTargetWeightOption)) {
    if (options.weighingFiles.empty()) {
      return call.mistyped("--target-weight needs --weighings");
    }
    options.targetKg = ParseDecimal(*target, false);
    // The test for a value comes first because the other two read it. A target of 0 is refused,
    // one of exactly kHeaviestKg accepted.
    if (!options.targetKg || *options.targetKg <= 0.0 || *options.targetKg > kHeaviestKg) {
      return call.mistyped("--target-weight needs a weight in kg above 0 and at most 2000");
    }
  }
  return ReportHerdFile(herdFile, htmlFile, options, call.out, call.err);
}

int ReportHerdFile(const fs::path& herdFile, const std::optional<fs::path>& htmlFile,
                   const ReportOptions& options, std::ostream& out, std::ostream& err) {
  const Existing existing = options.replace ? Existing::kReplace : Existing::kKeep;
  // The checks stop at the first refusal, and none of them runs when the page goes to `out`. The
  // page may be neither the herd file nor a weighing file, even with `replace`.
  if (htmlFile &&
      (RefuseExisting(*htmlFile, existing, err) || RefuseSameFile(herdFile, *htmlFile, err) ||
       std::ranges::any_of(options.weighingFiles, [&](const fs::path& weighings) {
         return RefuseSameFile(weighings, *htmlFile, err);
       }))) {
    return kCommandFailed;
  }
  const std::optional<std::vector<FarmAnimal>> records =
      ReadHerdDataFile(herdFile, "no report was written", err, NoRecords::kAccepted);
  if (!records) {
    return kCommandFailed;
  }
  PageOptions page{.sign = options.sign, .weighings = {}, .targetKg = options.targetKg};
  if (!options.weighingFiles.empty()) {
    std::optional<HerdWeighings> weighings =
        ReadWeighingFiles(options.weighingFiles, *records, err);
    if (!weighings) {
      return kCommandFailed;
    }
    page.weighings = std::move(*weighings);
  }
  // Holds `records` and `page` by reference, so it must not be kept beyond this call.
  const auto writePage = [&](std::ostream& to) {
    WriteReportPage(to, herdFile.string(), *records, page);
  };
  return WriteToFileOrOutput(htmlFile, existing, writePage, "the report", records->size(), out,
                             err);
}
