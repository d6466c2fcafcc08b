#include <unistd.h>

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "console/console_mode.h"

void PrepareStandardStreams() {
  // The standard streams already pass every byte through unchanged.
}

bool StandardOutputIsTerminal() {
  return isatty(STDOUT_FILENO) == 1;
}

std::vector<std::string> CommandLineArguments(int argc, char* argv[]) {
  const std::span<char*> given(argv, static_cast<std::size_t>(argc));
  return {given.begin() + 1, given.end()};
}
