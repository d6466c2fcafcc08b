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

std::vector<std::string> CommandLineArguments(std::span<char*> given) {
  const std::span<char*> words = given.empty() ? given : given.subspan(1);
  return {words.begin(), words.end()};
}
