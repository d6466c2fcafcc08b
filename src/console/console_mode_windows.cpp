#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "console/console_mode.h"

void PrepareStandardStreams() {
  // Binary mode: a line feed is written as a line feed, never as CR LF.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}
