#pragma once

#include <string>
#include <string_view>

// Text from outside the program (file names, arguments, cell values, names read from a file) as
// it may be shown on a terminal: every character that would steer the terminal instead of being
// shown becomes U+FFFD, the replacement character. That is each C0 control (tab and line feed
// too: a shown value stays on its line), DEL, each C1 control (U+0080 to U+009F, and raw bytes
// 0x80 to 0x9F), the bidirectional marks, overrides and isolates (U+200E, U+200F, U+061C, U+202A
// to U+202E, U+2066 to U+2069), the line and paragraph separators (U+2028, U+2029), the byte-order
// mark (U+FEFF), and each byte that is not part of valid UTF-8. Everything else, letters with
// accents included, stays as it is.
std::string SafeText(std::string_view text);
