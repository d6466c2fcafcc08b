#include <iostream>
#include <span>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/console_mode.h"
#include "exchange/command_line.h"
#include "main/menus.h"

int main(int argc, char* argv[]) {
  PrepareStandardStreams();
  if (argc > 1) {
    const std::span<char*> given(argv, static_cast<std::size_t>(argc));
    const std::vector<std::string> arguments(given.begin() + 1, given.end());
    return RunCommandLine(arguments, std::cout, std::cerr);
  }
  // The console output is buffered and written out only before a read and at the end.
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  Console console(std::cin, std::cout);
  const ConsoleBinding binding(console);
  return RunHerdRegister();
}
