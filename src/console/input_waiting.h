#pragma once

// True when a read of the program's standard input would return at once, because something
// (data or its end) is ready there. Where a platform cannot tell, the answer is always false,
// so that the output is written out before every read that needs the input.
bool StandardInputReady();
