/*
 * Runs the program from the words after its name: help, version, export or import, each ending in
 * the returned status. The first word is the command; the rest are sorted into options and
 * operands before the command is looked up, so an unknown option is reported ahead of an unknown
 * command. Operands are counted last, just before they are handed on. A mistake in the words puts
 * one message and the usage text on the error stream, and no file is touched.
 */
#include "exchange/command_line.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/herd_exchange.h"

namespace {

constexpr int kUsageMistake = 2;

constexpr std::string_view kUsage =
    "Usage:\n"
    "  herd                                      keep the herd register at the console\n"
    "  herd export HERDFILE [CSVFILE]            write a herd data file as a CSV file\n"
    "                                            (to standard output without CSVFILE)\n"
    "  herd import CSVFILE HERDFILE [--replace]  make a herd data file from a CSV file;\n"
    "                                            --replace allows replacing HERDFILE\n"
    "  herd --help                               show this help\n"
    "  herd --version                            show the version\n"
    "\n"
    "Examples:\n"
    "  herd export herd.txt herd.csv\n"
    "  herd import herd.csv herd.txt --replace\n";

int UsageMistake(std::ostream& err, std::string_view problem) {
  err << "herd: " << problem << '\n' << kUsage;
  return kUsageMistake;
}

// A single dash does not count, so -x.csv is taken as a file name; a name that begins with two
// dashes has to be given as ./--x.csv.
bool IsOption(std::string_view argument) {
  return argument.starts_with("--");
}

int RunExport(std::span<const std::string> operands, std::ostream& out, std::ostream& err) {
  if (operands.empty() || operands.size() > 2) {
    return UsageMistake(err, "export takes a herd data file and, optionally, a CSV file");
  }
  const std::optional<std::string> csvFile =
      operands.size() == 2 ? std::optional(operands[1]) : std::nullopt;
  return ExportHerdFile(operands[0], csvFile, out, err);
}

int RunImport(std::span<const std::string> operands, bool replace, std::ostream& out,
              std::ostream& err) {
  if (operands.size() != 2) {
    return UsageMistake(err, "import takes a CSV file and a herd data file");
  }
  return ImportCsvFile(operands[0], operands[1], replace, out, err);
}

}  // namespace

int RunCommandLine(std::span<const std::string> arguments, std::ostream& out, std::ostream& err) {
  const std::string_view command =
      arguments.empty() ? std::string_view() : std::string_view(arguments.front());
  // Without arguments there is nothing to skip, and subspan(1) of an empty span is undefined. The
  // empty command then ends as an unknown one.
  const auto rest = arguments.subspan(arguments.empty() ? 0 : 1);
  // With further words, as in --help export, this is passed over and --help ends as an unknown
  // command.
  if ((command == "--help" || command == "--version") && rest.empty()) {
    out << (command == "--help" ? kUsage : "herd " HERD_VERSION "\n");
    return 0;
  }
  std::vector<std::string> operands;
  bool replace = false;
  for (const std::string& argument : rest) {
    // Taken anywhere after import, so before the files as well; after export it is refused as an
    // unknown option.
    if (command == "import" && argument == "--replace") {
      replace = true;
    } else if (IsOption(argument)) {
      return UsageMistake(err, "unknown option \"" + argument + "\"");
    } else {
      operands.push_back(argument);
    }
  }
  if (command == "export") {
    return RunExport(operands, out, err);
  }
  if (command == "import") {
    return RunImport(operands, replace, out, err);
  }
  return UsageMistake(err, "unknown command \"" + std::string(command) + "\"");
}
