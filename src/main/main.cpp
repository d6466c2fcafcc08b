#include <iostream>
#include <istream>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "command/command_call.h"
#include "console/console.h"
#include "console/console_buffers.h"
#include "console/console_mode.h"
#include "console/standard_input.h"
#include "main/command_line.h"
#include "main/menus.h"
#include "recovery/recovery_keeper.h"

int main(int argc, char* argv[]) {
  PrepareStandardStreams();
  const ConsoleCharacterStreams characterStreams;
  const std::vector<std::string> arguments =
      CommandLineArguments(std::span<char*>(argv, static_cast<std::size_t>(argc)));
  if (!arguments.empty()) {
    return RunCommandLine(arguments, std::cout, std::cerr,
                          StandardOutputIsTerminal() ? Output::kTerminal : Output::kFileOrPipe);
  }
  RecoveryKeeper keeper(std::cerr);
  // The console output is written out only when a read would wait, when its buffer is full and
  // at the end, so that input typed or piped ahead is answered without a write per prompt. The
  // recovery copy is brought up to date just before, so that a prompt shown means it is on disk.
  StandardOutputBuffer outputBuffer;
  std::ostream output(&outputBuffer);
  StandardInputBuffer inputBuffer;
  FlushBeforeWaitInput flushingInput(inputBuffer, output, StandardInputReady,
                                     [&keeper] { keeper.BeforeWait(); });
  std::istream input(&flushingInput);
  Console console(input, output);
  const ConsoleBinding binding(console);
  return RunHerdRegister(&keeper);
}
