#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "console/console_mode.h"
#include "console/standard_output.h"

void PrepareStandardStreams() {
  // Binary mode: a line feed is written as a line feed, never as CR LF.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

bool StandardOutputIsTerminal() {
  // The console, found by its console mode; _isatty would also take the NUL device for one.
  return TakesCharacters(StandardStream::kOutput);
}
