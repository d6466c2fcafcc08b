#pragma once

// Sets up the standard streams before anything is read or written: the console output is written
// byte for byte, with no line-end translation, on every system. The console input keeps the
// system's own line ends, so that a line typed at any console reads the same.
void PrepareStandardStreams();

// True when standard output is a terminal (a console window on Windows), where a person reads it,
// rather than a file or a pipe.
bool StandardOutputIsTerminal();
