#pragma once

#include <iosfwd>
#include <span>
#include <string>

#include "command/command_call.h"

// The commands given on the command line, for when the program is started with arguments:
// herd export, import, report and recover, help and --version (each command's forms, details and
// examples are its row in the table of command_line.cpp, which `herd help` shows in short and
// `herd help COMMAND` in full).
// Results go to `out`, which leads to a terminal or to a file or pipe; messages to `err`.
// Returns the exit status: 0 done, 1 the data was refused or a file could not be read or written,
// 2 the command was mistyped.
int RunCommandLine(std::span<const std::string> arguments, std::ostream& out, std::ostream& err,
                   Output outLeadsTo);
