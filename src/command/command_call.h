#pragma once

#include <array>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The exit statuses of every command.
inline constexpr int kCommandDone = 0;
// The data was refused, or a file could not be read or written.
inline constexpr int kCommandFailed = 1;
// The command was mistyped; the usage has been shown.
inline constexpr int kCommandMistyped = 2;

// The options' names, each spelled once for the command line and the commands that take them.
inline constexpr std::string_view kReplaceOption = "--replace";
inline constexpr std::string_view kDecimalCommaOption = "--decimal-comma";
inline constexpr std::string_view kDiscardOption = "--discard";
// The options that take a value: the workbook's sheet that import reads, the weighing files that
// report reads (given once for each file) and the weight its animals are to reach.
inline constexpr std::string_view kSheetOption = "--sheet";
inline constexpr std::string_view kWeighingsOption = "--weighings";
inline constexpr std::string_view kTargetWeightOption = "--target-weight";

// The options of the commands that write a herd data file in another form, export and report.
inline constexpr std::array<std::string_view, 2> kWriteOutOptions{kDecimalCommaOption,
                                                                  kReplaceOption};

// Where a command's results go: a terminal, where a person reads them, or a file or a pipe.
enum class Output { kFileOrPipe, kTerminal };

// One command as the command line hands it to the code that runs it: the operands in order, the
// options given (each one the command takes) and the values of those that take one (in the order
// given; more than one only for an option that may be repeated), and where results and messages
// go.
struct CommandCall {
  std::vector<std::string> operands;
  std::set<std::string, std::less<>> options;
  std::map<std::string, std::vector<std::string>, std::less<>> values;
  std::ostream& out;
  std::ostream& err;
  // Says what was mistyped, shows the usage, and gives kCommandMistyped.
  std::function<int(std::string_view problem)> mistyped;
  Output outLeadsTo = Output::kFileOrPipe;

  [[nodiscard]] bool Has(std::string_view option) const { return options.contains(option); }
  // The value of an option given once.
  [[nodiscard]] std::optional<std::string> Value(std::string_view option) const {
    const auto found = values.find(option);
    return found == values.end() ? std::nullopt : std::optional(found->second.front());
  }
  // Every value of an option, in order; none when it was not given.
  [[nodiscard]] std::vector<std::string> Values(std::string_view option) const {
    const auto found = values.find(option);
    return found == values.end() ? std::vector<std::string>() : found->second;
  }
};
