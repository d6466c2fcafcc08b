#pragma once

#include <string>
#include <string_view>

// The _xHHHH_ escapes of .xlsx text: a UTF-16 code unit in four hexadecimal digits, with which
// Excel writes characters XML cannot carry (and "_x005F_" for a "_" that would start one).

// The text with every escape decoded (a pair of surrogates as its one character; a lone surrogate
// as U+FFFD).
std::string DecodeXlsxEscapes(std::string_view text);

// True when an escape starts at `at`.
bool StartsXlsxEscape(std::string_view text, std::size_t at);
