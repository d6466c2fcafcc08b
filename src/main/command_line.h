#pragma once

#include <iosfwd>
#include <span>
#include <string>

// The commands given on the command line, for when the program is started with arguments:
//   herd export HERDFILE [CSVFILE]
//   herd import CSVFILE HERDFILE [--replace]
//   herd report HERDFILE [HTMLFILE] [--replace]
//   herd recover [N HERDFILE [--replace] | --discard N]
//   herd --help | --version
// Results go to `out`, messages to `err`. Returns the exit status: 0 done, 1 the data was
// refused or a file could not be read or written, 2 the command was mistyped.
int RunCommandLine(std::span<const std::string> arguments, std::ostream& out, std::ostream& err);
