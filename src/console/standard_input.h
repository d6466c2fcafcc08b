#pragma once

#include <cstddef>

// The program's standard input, read directly: the console's only calls that differ by platform.

// True when a read of standard input would return at once, because something (data or its end)
// is ready there. Where a platform cannot tell, the answer is always false, so that the output
// is written out before every read that needs the input.
bool StandardInputReady();

// Reads what is there, at most `size` bytes, waiting only when nothing is; 0 at the end of the
// input or on an error.
std::size_t ReadStandardInput(char* buffer, std::size_t size);
