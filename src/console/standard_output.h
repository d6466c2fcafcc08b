#pragma once

#include <string_view>

// Standard output and standard error, written directly: the console's only output calls that
// differ by platform.

enum class StandardStream { kOutput, kError };

// Writes all the bytes and hands them to the device: false when not all could be written. A file
// or a pipe gets the bytes as they are. A Windows console is given the characters their UTF-8
// encodes, so that it shows them whatever its code page: a character cut off at the end of one
// write is completed by the next, and a byte that is not UTF-8 is shown as U+FFFD.
bool WriteStandardStream(StandardStream stream, std::string_view bytes);

// True when the stream is a console that is given characters rather than bytes (a Windows
// console), where the C library's own writes would show the UTF-8 as something else.
bool TakesCharacters(StandardStream stream);

// Ends the stream's writes: what a write still carries (a character never completed) is shown
// as U+FFFD.
void EndStandardStream(StandardStream stream);
