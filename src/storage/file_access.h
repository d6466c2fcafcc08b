#pragma once

#include <filesystem>
#include <fstream>

// Finding and opening the files a user names, the same way for every command and the dialogue.

// Why a file could not be opened for reading.
enum class OpenProblem { kNone, kNotFound, kNotRegularFile, kCannotOpen };

// Opens a regular file for reading, in binary so that the same bytes read the same on every
// system. Folders, devices and pipes are refused: a pipe could keep the reader waiting.
OpenProblem OpenRegularFile(const std::filesystem::path& path, std::ifstream& file);

// True when something, even a dangling link, has that name, and also when that cannot be told:
// nothing is replaced on a guess.
bool NameIsTaken(const std::filesystem::path& path);

// True when both names lead to one and the same existing file.
bool SameFile(const std::filesystem::path& left, const std::filesystem::path& right);
