#pragma once

#include <iosfwd>
#include <span>
#include <string>

#include "command/command_call.h"

// The commands given on the command line, for when the program is started with arguments:
// herd export, import, report and recover, --help and --version (each command's forms are its row
// in the table of command_line.cpp, which also prints them as the usage, and as the command's own
// usage for `herd COMMAND --help`).
// Results go to `out`, which leads to a terminal or to a file or pipe; messages to `err`.
// Returns the exit status: 0 done, 1 the data was refused or a file could not be read or written,
// 2 the command was mistyped.
int RunCommandLine(std::span<const std::string> arguments, std::ostream& out, std::ostream& err,
                   Output outLeadsTo);
