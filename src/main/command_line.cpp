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
#include <vector>

#include "command/command_call.h"
#include "exchange/herd_exchange.h"
#include "recovery/herd_recover.h"
#include "report/herd_report.h"
#include "text/safe_text.h"

namespace {

// The help is written for a terminal of 80 columns: no line of it is wider.
constexpr std::size_t kHelpWidth = 80;
// The column at which a form's summary starts, beside the form or below it.
constexpr std::size_t kSummaryColumn = 24;

// One way of typing a command, and what it does in a few words. A summary of more than one line
// has its lines apart by "\n".
struct Form {
  std::string_view synopsis;
  std::string_view summary;
};

// A command of the command line: its name, the options it takes, its forms, what it does in more
// words (what its options do, where its output goes and what it does at a terminal), its
// examples, the code that runs it, the options it takes with a value, and those of them that may
// be given more than once.
struct Command {
  std::string_view name;
  std::span<const std::string_view> options;
  std::span<const Form> forms;
  std::string_view details;
  std::string_view examples;
  int (*run)(const CommandCall& call);
  std::span<const std::string_view> valueOptions = {};
  std::span<const std::string_view> repeatedOptions = {};
};

constexpr std::array<std::string_view, 1> kReplace{kReplaceOption};
constexpr std::array<std::string_view, 1> kSheet{kSheetOption};
constexpr std::array<std::string_view, 2> kReportValues{kWeighingsOption, kTargetWeightOption};
constexpr std::array<std::string_view, 1> kWeighings{kWeighingsOption};
constexpr std::array<std::string_view, 2> kRecoverOptions{kReplaceOption, kDiscardOption};

constexpr std::array kExportForms{
    Form{"herd export [--decimal-comma] HERDFILE [FILE] [--replace]",
         "write a herd data file as a CSV file, or as a\nworkbook when FILE ends in .xlsx or .ods"},
};
constexpr std::array kImportForms{
    Form{"herd import FILE HERDFILE [--sheet NAME] [--replace]",
         "make a herd data file from a CSV file or a\nworkbook (.xlsx, .ods)"},
};
constexpr std::array kReportForms{
    Form{"herd report [--decimal-comma] HERDFILE [HTMLFILE] [--replace]",
         "write a herd data file as an HTML page with charts;\nadd growth: [--weighings FILE]... "
         "[--target-weight KG]"},
};
constexpr std::array kRecoverForms{
    Form{"herd recover", "list the recovery copies of unsaved work"},
    Form{"herd recover N HERDFILE [--replace]",
         "write recovery copy N as a herd data file, then\ndelete the copy"},
    Form{"herd recover --discard N", "delete recovery copy N"},
};

constexpr std::array kCommands = {
    Command{"export", kWriteOutOptions, kExportForms,
            "Writes the CSV file to FILE or, without it, to standard output: to the\n"
            "screen at a terminal. A FILE ending in .xlsx or .ods is written as a\n"
            "workbook of that kind instead. --decimal-comma writes 3,85 and semicolons,\n"
            "for a spreadsheet set to a decimal-comma country (a workbook's numbers carry\n"
            "no decimal mark); --replace allows replacing FILE.\n",
            "  herd export herd.txt herd.csv\n"
            "  herd export --decimal-comma herd.txt herd.csv --replace\n"
            "  herd export herd.txt herd.xlsx\n",
            RunExport},
    Command{"import", kReplace, kImportForms,
            "Reads a CSV file, or a workbook (.xlsx, .ods) told by its content. Checks\n"
            "every cell as typed entry does and writes HERDFILE only when all are\n"
            "accepted; otherwise it lists the refused cells on standard error and writes\n"
            "nothing. --sheet NAME reads that sheet of a workbook (without it, the one\n"
            "sheet with a herd list); --replace allows replacing HERDFILE.\n",
            "  herd import herd.csv herd.txt --replace\n"
            "  herd import herd.xlsx herd.txt --sheet Herd\n",
            RunImport, kSheet},
    Command{"report", kWriteOutOptions, kReportForms,
            "Writes the page to HTMLFILE or, without it, to standard output when that is\n"
            "a file or a pipe (herd report herd.txt > herd.html). At a terminal, without\n"
            "HTMLFILE, it writes nothing and names a file to write instead: a page of\n"
            "markup is of no use on the screen. --decimal-comma writes 1 234,50;\n"
            "--replace allows replacing HTMLFILE. --weighings FILE, once for each file of\n"
            "weighings (CSV or a workbook, as import reads them: the animal, the date and\n"
            "the weight, one a row), adds each animal's daily gain from its weighings, the\n"
            "animals falling behind and a growth section; --target-weight KG adds the day\n"
            "each animal on the farm reaches KG kg. A summary goes to standard error.\n",
            "  herd report herd.txt herd.html\n"
            "  herd report herd.txt herd.html --weighings scale.csv --weighings farm.xlsx\n"
            "  herd report herd.txt herd.html --weighings scale.csv --target-weight 600\n",
            RunReport, kReportValues, kWeighings},
    Command{"recover", kRecoverOptions, kRecoverForms,
            "Lists the copies newest first, numbered, on standard output (the screen at a\n"
            "terminal). A copy is written as option 12 would have saved it; a copy whose\n"
            "session still runs is neither written nor deleted. --replace allows\n"
            "replacing HERDFILE. Deleting a copy renumbers the ones after it.\n",
            "  herd recover\n"
            "  herd recover 1 herd.txt\n",
            RunRecover},
};

// The forms that the table of commands does not run.
constexpr Form kDialogueForm{"herd", "keep the herd register at the console"};
constexpr std::array kOwnForms{
    Form{"herd help [COMMAND]",
         "show this help, or one command's in full (as do\n--help, -h and /?)"},
    Form{"herd --version", "show the version (also -V and version)"},
};

constexpr std::string_view kMoreHelp =
    "herd help COMMAND shows a command's options, examples, and what it does at a\n"
    "terminal.\n";

// The options that ask for help, before or after a command's name.
constexpr bool IsHelpOption(std::string_view word) {
  return word == "--help" || word == "-h" || word == "/?";
}

// As the first word, "help" asks for help too; after a command it may name a file.
constexpr bool IsHelpWord(std::string_view word) {
  return IsHelpOption(word) || word == "help";
}

constexpr bool IsVersionWord(std::string_view word) {
  return word == "--version" || word == "-V" || word == "version";
}

// True when every line of the text fits the help's width, `indent` columns in.
constexpr bool LinesFit(std::string_view text, std::size_t indent = 0) {
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    if (indent + end > kHelpWidth) {
      return false;
    }
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return true;
}

constexpr bool FormFits(const Form& form) {
  return LinesFit(form.synopsis, 2) && LinesFit(form.summary, kSummaryColumn);
}

constexpr bool HelpFits() {
  const bool formsFit = FormFits(kDialogueForm) && std::ranges::all_of(kOwnForms, FormFits);
  return formsFit && LinesFit(kMoreHelp) && std::ranges::all_of(kCommands, [](const Command& c) {
           return std::ranges::all_of(c.forms, FormFits) && LinesFit(c.details) &&
                  LinesFit(c.examples);
         });
}
static_assert(HelpFits(), "a line of the help is wider than 80 columns");

// A form with its summary beside it, or below it when the form reaches the summary's column.
std::string FormText(const Form& form) {
  std::string text = "  " + std::string(form.synopsis);
  std::string_view summary = form.summary;
  bool first = true;
  while (!summary.empty()) {
    const std::size_t end = std::min(summary.find('\n'), summary.size());
    if (!first || text.size() + 2 > kSummaryColumn) {
      text += '\n';
      text.append(kSummaryColumn, ' ');
    } else {
      text.append(kSummaryColumn - text.size(), ' ');
    }
    text += summary.substr(0, end);
    summary.remove_prefix(std::min(end + 1, summary.size()));
    first = false;
  }
  return text + '\n';
}

std::string FormsText(std::span<const Form> forms) {
  std::string text;
  for (const Form& form : forms) {
    text += FormText(form);
  }
  return text;
}

// Every form with its summary, for `herd help`.
std::string Overview() {
  std::string help = "Usage:\n" + FormText(kDialogueForm);
  for (const Command& command : kCommands) {
    help += FormsText(command.forms);
  }
  return help + FormsText(kOwnForms) + "\n" + std::string(kMoreHelp);
}

// One command's forms, what it does, and its examples, for `herd help COMMAND`.
std::string CommandHelp(const Command& command) {
  return "Usage:\n" + FormsText(command.forms) + "\n" + std::string(command.details) +
         "\nExamples:\n" + std::string(command.examples);
}

// The names of the commands, for a mistake that names none of them.
std::string CommandList() {
  std::string list = "Commands:";
  for (const Command& command : kCommands) {
    list.append(" ").append(command.name).append(",");
  }
  return list +
         " help, --version\n"
         "herd help shows how each is typed, herd help COMMAND one in full; herd alone\n"
         "keeps the herd register at the console.\n";
}

// Says what was mistyped, then what shows how to type it right.
int UsageMistake(std::ostream& err, std::string_view problem, std::string_view help) {
  err << "herd: " << problem << '\n' << help;
  return kCommandMistyped;
}

const Command* FindCommand(std::string_view name) {
  const auto* const found = std::ranges::find(kCommands, name, &Command::name);
  return found == kCommands.end() ? nullptr : &*found;
}

bool TakesOption(const Command& command, std::string_view argument) {
  return std::ranges::find(command.options, argument) != command.options.end();
}

bool MayRepeat(const Command& command, std::string_view option) {
  return std::ranges::find(command.repeatedOptions, option) != command.repeatedOptions.end();
}

// The option taking a value that the argument gives, "--sheet" of "--sheet" or "--sheet=Herd";
// empty for none.
std::string_view ValueOption(const Command& command, std::string_view argument) {
  const auto found =
      std::ranges::find_if(command.valueOptions, [argument](std::string_view option) {
        return argument == option ||
               (argument.starts_with(option) && argument.substr(option.size()).starts_with('='));
      });
  return found == command.valueOptions.end() ? std::string_view() : *found;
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

// `herd help [COMMAND]`: the overview, or one command's help. A word after the command is not
// looked at, as help after a command ignores every other argument.
int ShowHelp(std::span<const std::string> rest, std::ostream& out, std::ostream& err) {
  if (rest.empty() || IsHelpWord(rest.front()) || IsVersionWord(rest.front())) {
    out << Overview();
    return kCommandDone;
  }
  const Command* asked = FindCommand(rest.front());
  if (asked == nullptr) {
    return UsageMistake(err, "unknown command \"" + SafeText(rest.front()) + "\"", CommandList());
  }
  out << CommandHelp(*asked);
  return kCommandDone;
}

int ShowVersion(std::span<const std::string> rest, std::ostream& out, std::ostream& err) {
  if (std::ranges::any_of(rest, IsHelpOption)) {
    out << Overview();
    return kCommandDone;
  }
  if (!rest.empty()) {
    return UsageMistake(
        err, "extra argument \"" + SafeText(rest.front()) + "\" after --version: it takes none",
        CommandList());
  }
  out << "herd " HERD_VERSION "\n";
  return kCommandDone;
}

// A first word that names no command: an option such as -x, or a word.
int UnknownCommand(std::string_view name, std::ostream& err) {
  const std::string what = name.starts_with('-') ? "unknown option" : "unknown command";
  return UsageMistake(err, what + " \"" + SafeText(name) + "\"", CommandList());
}

}  // namespace

int RunCommandLine(std::span<const std::string> arguments, std::ostream& out, std::ostream& err,
                   Output outLeadsTo) {
  const std::string_view name =
      arguments.empty() ? std::string_view() : std::string_view(arguments.front());
  const auto rest = arguments.subspan(arguments.empty() ? 0 : 1);
  if (IsHelpWord(name)) {
    return ShowHelp(rest, out, err);
  }
  if (IsVersionWord(name)) {
    return ShowVersion(rest, out, err);
  }
  const Command* command = FindCommand(name);
  if (command == nullptr) {
    return UnknownCommand(name, err);
  }
  // Help is given before anything else is looked at: the other arguments, or any file they name.
  if (std::ranges::any_of(rest, IsHelpOption)) {
    out << CommandHelp(*command);
    return kCommandDone;
  }
  const std::string help = CommandHelp(*command);
  CommandCall call{
      .operands = {},
      .options = {},
      .values = {},
      .out = out,
      .err = err,
      .mistyped = [&err,
                   &help](std::string_view problem) { return UsageMistake(err, problem, help); },
      .outLeadsTo = outLeadsTo};
  for (std::size_t at = 0; at < rest.size(); ++at) {
    const std::string& argument = rest[at];
    const std::string_view valueOption = ValueOption(*command, argument);
    if (TakesOption(*command, argument)) {
      call.options.insert(argument);
    } else if (!valueOption.empty()) {
      // The value follows the option, as its next argument or after an "=".
      if (argument.size() == valueOption.size() && at + 1 == rest.size()) {
        return UsageMistake(err, std::string(valueOption) + " needs a value", help);
      }
      std::string value = argument.size() > valueOption.size()
                              ? argument.substr(valueOption.size() + 1)
                              : rest[++at];
      std::vector<std::string>& values = call.values[std::string(valueOption)];
      if (!values.empty() && !MayRepeat(*command, valueOption)) {
        return UsageMistake(err, std::string(valueOption) + " is given twice", help);
      }
      values.push_back(std::move(value));
    } else if (argument.starts_with("--")) {
      return UsageMistake(err, "unknown option \"" + SafeText(argument) + "\"", help);
    } else {
      call.operands.push_back(argument);
    }
  }
  return RunCaught(*command, call);
}
