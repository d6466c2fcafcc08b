#pragma once

#include <filesystem>
#include <fstream>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

// The files of the command line. Each says on `err` what went wrong, naming the file, and
// reports failure to its caller.

// Opens a regular file for reading (storage/file_access.h), saying why where it cannot.
bool OpenForReading(const std::filesystem::path& path, std::ifstream& file, std::ostream& err);

// The whole content of a regular file of at most `largest` bytes.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::size_t largest,
                                         std::ostream& err);

// Puts `content` in the file's place through the same safe replace as a save.
bool WriteFileSafely(const std::filesystem::path& path, std::string_view content,
                     std::ostream& err);
