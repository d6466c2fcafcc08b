#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

// Finding and opening the files a user names, the same way for every command and the dialogue.

// What reading a whole file gave: its text, or why there is none.
struct FileText {
  enum class Problem { kNone, kNotFound, kNotRegularFile, kCannotOpen, kTooLarge, kReadError };
  Problem problem = Problem::kNone;
  std::string text;
  std::string error;  // the system's words for a read error
};

// Reads a whole regular file of at most `largest` bytes, in binary so that the same bytes read
// the same on every system. Folders, devices and pipes are refused: a pipe could keep the reader
// waiting. A larger file is refused before it is
// read, and also when it grows past that while it is read: no file is ever held beyond the limit.
FileText ReadRegularFile(const std::filesystem::path& path, std::size_t largest);

// True when something, even a dangling link, has that name, and also when that cannot be told:
// nothing is replaced on a guess.
bool NameIsTaken(const std::filesystem::path& path);

// True when both names lead to one and the same existing file.
bool SameFile(const std::filesystem::path& left, const std::filesystem::path& right);
