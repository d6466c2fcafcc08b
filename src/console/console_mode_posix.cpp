#include <unistd.h>

#include "console/console_mode.h"

void PrepareStandardStreams() {
  // The standard streams already pass every byte through unchanged.
}

bool StandardOutputIsTerminal() {
  return isatty(STDOUT_FILENO) == 1;
}
