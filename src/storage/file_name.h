#pragma once

#include <filesystem>
#include <string_view>

// A file name as the user gives it (typed, or on the command line) as a path of the file system.
// The name is UTF-8 text on every system, and the path names the file of those characters: on
// Windows, whose paths are UTF-16, the name is converted, a byte that is not UTF-8 becoming
// U+FFFD as in the system's own conversion; elsewhere the path is the name's bytes. (A path made
// directly of the name would read it as bytes of the C library's locale there, not as UTF-8.)
std::filesystem::path PathFromUtf8(std::string_view name);
