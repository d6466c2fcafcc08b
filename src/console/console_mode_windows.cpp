#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "console/console_mode.h"

void PrepareStandardStreams() {
  // Binary mode: a line feed is written as a line feed, never as CR LF.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

bool StandardOutputIsTerminal() {
  // Only a console has a console mode; _isatty would also take the NUL device for a terminal.
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}
