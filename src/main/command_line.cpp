#include "main/command_line.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <exception>
#include <new>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "command/command_call.h"
#include "exchange/herd_exchange.h"
#include "recovery/herd_recover.h"
#include "report/herd_report.h"
#include "text/safe_text.h"

namespace {

// A command of the command line: its name, the options it takes, its lines of the usage text and
// of the examples, the code that runs it, and the options it takes with a value.
struct Command {
  std::string_view name;
  std::span<const std::string_view> options;
  std::string_view usage;
  std::string_view examples;
  int (*run)(const CommandCall& call);
  std::span<const std::string_view> valueOptions = {};
};

constexpr std::array<std::string_view, 1> kReplace{kReplaceOption};
constexpr std::array<std::string_view, 1> kSheet{kSheetOption};
constexpr std::array<std::string_view, 2> kRecoverOptions{kReplaceOption, kDiscardOption};

constexpr std::array kCommands = {
    Command{"export", kWriteOutOptions,
            "  herd export [--decimal-comma] HERDFILE [FILE] [--replace]\n"
            "                                            write a herd data file as a CSV file,\n"
            "                                            or as a workbook when FILE ends in .xlsx\n"
            "                                            or .ods (CSV to standard output without\n"
            "                                            FILE); --decimal-comma writes 3,85 and\n"
            "                                            semicolons, for a spreadsheet set to a\n"
            "                                            decimal-comma country; --replace allows\n"
            "                                            replacing FILE\n",
            "  herd export herd.txt herd.csv\n"
            "  herd export --decimal-comma herd.txt herd.csv --replace\n"
            "  herd export herd.txt herd.xlsx\n",
            RunExport},
    Command{
        "import", kReplace,
        "  herd import FILE HERDFILE [--sheet NAME] [--replace]\n"
        "                                            make a herd data file from a CSV file or\n"
        "                                            a workbook (.xlsx, .ods); --sheet NAME\n"
        "                                            reads that sheet (without it, the one\n"
        "                                            sheet with a herd list); --replace allows\n"
        "                                            replacing HERDFILE\n",
        "  herd import herd.csv herd.txt --replace\n"
        "  herd import herd.xlsx herd.txt --sheet Herd\n",
        RunImport, kSheet},
    Command{
        "report", kWriteOutOptions,
        "  herd report [--decimal-comma] HERDFILE [HTMLFILE] [--replace]\n"
        "                                            write a herd data file as an HTML page\n"
        "                                            with charts (to standard output without\n"
        "                                            HTMLFILE); --decimal-comma writes 1 234,50;\n"
        "                                            --replace allows replacing HTMLFILE\n",
        "  herd report herd.txt herd.html\n", RunReport},
    Command{
        "recover", kRecoverOptions,
        "  herd recover                              list the recovery copies of unsaved work\n"
        "  herd recover N HERDFILE [--replace]       write recovery copy N as a herd data file,\n"
        "                                            then delete the copy\n"
        "  herd recover --discard N                  delete recovery copy N\n",
        "  herd recover\n"
        "  herd recover 1 herd.txt\n",
        RunRecover},
};

std::string Usage() {
  std::string usage =
      "Usage:\n"
      "  herd                                      keep the herd register at the console\n";
  for (const Command& command : kCommands) {
    usage += command.usage;
  }
  usage +=
      "  herd --help, -h                           show this help\n"
      "  herd --version                            show the version\n"
      "\n"
      "Examples:\n";
  for (const Command& command : kCommands) {
    usage += command.examples;
  }
  return usage;
}

// One command's forms and examples, for `herd COMMAND --help`.
std::string CommandUsage(const Command& command) {
  return "Usage:\n" + std::string(command.usage) + "\nExamples:\n" + std::string(command.examples);
}

bool AsksForHelp(std::string_view argument) {
  return argument == "--help" || argument == "-h";
}

int UsageMistake(std::ostream& err, std::string_view problem) {
  err << "herd: " << problem << '\n' << Usage();
  return kCommandMistyped;
}

const Command* FindCommand(std::string_view name) {
  const auto* const found = std::ranges::find(kCommands, name, &Command::name);
  return found == kCommands.end() ? nullptr : &*found;
}

bool TakesOption(const Command* command, std::string_view argument) {
  return command != nullptr &&
         std::ranges::find(command->options, argument) != command->options.end();
}

// The option taking a value that the argument gives, "--sheet" of "--sheet" or "--sheet=Herd";
// empty for none.
std::string_view ValueOption(const Command* command, std::string_view argument) {
  if (command == nullptr) {
    return {};
  }
  const auto found =
      std::ranges::find_if(command->valueOptions, [argument](std::string_view option) {
        return argument == option ||
               (argument.starts_with(option) && argument.substr(option.size()).starts_with('='));
      });
  return found == command->valueOptions.end() ? std::string_view() : *found;
}

// Runs the command; whatever it could not handle itself (memory running out, say) ends it with one
// message instead of an abort. Its files are then as they were: every write is a safe replace.
int RunCaught(const Command& command, const CommandCall& call) {
  const auto stopped = [&](std::string_view why) {
    call.err << "herd " << command.name << ": stopped: " << why << '\n';
    return kCommandFailed;
  };
  try {
    return command.run(call);
  } catch (const std::bad_alloc&) {
    return stopped("not enough memory");
  } catch (const std::exception& error) {
    return stopped(SafeText(error.what()));
  }
}

}  // namespace

int RunCommandLine(std::span<const std::string> arguments, std::ostream& out, std::ostream& err,
                   Output outLeadsTo) {
  const std::string_view name =
      arguments.empty() ? std::string_view() : std::string_view(arguments.front());
  const auto rest = arguments.subspan(arguments.empty() ? 0 : 1);
  if ((AsksForHelp(name) || name == "--version") && rest.empty()) {
    out << (name == "--version" ? "herd " HERD_VERSION "\n" : Usage());
    return kCommandDone;
  }
  // `herd --help export` asks what `herd export --help` asks.
  if (AsksForHelp(name)) {
    const Command* asked = FindCommand(rest.front());
    if (asked == nullptr) {
      return UsageMistake(err, "unknown command \"" + SafeText(rest.front()) + "\"");
    }
    out << CommandUsage(*asked);
    return kCommandDone;
  }
  const Command* command = FindCommand(name);
  // Help is given before anything else is looked at: the other arguments, or any file they name.
  if (command != nullptr && std::ranges::any_of(rest, AsksForHelp)) {
    out << CommandUsage(*command);
    return kCommandDone;
  }
  CommandCall call{
      .operands = {},
      .options = {},
      .values = {},
      .out = out,
      .err = err,
      .mistyped = [&err](std::string_view problem) { return UsageMistake(err, problem); },
      .outLeadsTo = outLeadsTo};
  for (std::size_t at = 0; at < rest.size(); ++at) {
    const std::string& argument = rest[at];
    const std::string_view valueOption = ValueOption(command, argument);
    if (TakesOption(command, argument)) {
      call.options.insert(argument);
    } else if (!valueOption.empty()) {
      // The value follows the option, as its next argument or after an "=".
      if (argument.size() == valueOption.size() && at + 1 == rest.size()) {
        return UsageMistake(err, std::string(valueOption) + " needs a value");
      }
      std::string value = argument.size() > valueOption.size()
                              ? argument.substr(valueOption.size() + 1)
                              : rest[++at];
      if (!call.values.emplace(valueOption, std::move(value)).second) {
        return UsageMistake(err, std::string(valueOption) + " is given twice");
      }
    } else if (argument.starts_with("--")) {
      return UsageMistake(err, "unknown option \"" + SafeText(argument) + "\"");
    } else {
      call.operands.push_back(argument);
    }
  }
  if (command == nullptr) {
    return UsageMistake(err, "unknown command \"" + SafeText(name) + "\"");
  }
  return RunCaught(*command, call);
}
