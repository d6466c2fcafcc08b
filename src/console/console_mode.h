#pragma once

#include <span>
#include <string>
#include <vector>

// Sets up the standard streams before anything is read or written: the console output is written
// byte for byte, with no line-end translation, on every system. The console input keeps the
// system's own line ends, so that a line typed at any console reads the same.
void PrepareStandardStreams();

// True when standard output is a terminal (a console window on Windows), where a person reads it,
// rather than a file or a pipe.
bool StandardOutputIsTerminal();

// The words given to the program after its name (`given`: main's arguments, its name first), in
// UTF-8 on every system. Windows keeps the
// command line as UTF-16, and hands it to main in the process's code page, which is UTF-8 only
// from Windows 10 version 1903 on: the words are taken from the UTF-16 there.
std::vector<std::string> CommandLineArguments(std::span<char*> given);
