#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <istream>
#include <streambuf>
#include <string>

#include "storage/file_types.h"

// Finding and reading the files a user names, the same way for every command and the dialogue.

// Why a file could not be read.
enum class ReadProblem { kNone, kNotFound, kNotRegularFile, kCannotOpen, kTooLarge, kReadError };

// A regular file read as a stream, in pieces, in binary so that the same bytes read the same on
// every system. Folders, devices and pipes are refused (a pipe could keep the reader waiting),
// and so is a file larger than `largest`, before anything is read. The stream ends early when a
// read fails or the file grows past `largest` meanwhile: Problem() then tells, so that no file
// is ever read beyond the limit and a broken one is never taken for a short one.
class FileReading {
 public:
  FileReading(const std::filesystem::path& path, std::size_t largest);
  FileReading(const FileReading&) = delete;
  FileReading& operator=(const FileReading&) = delete;
  FileReading(FileReading&&) = delete;
  FileReading& operator=(FileReading&&) = delete;
  ~FileReading() = default;

  [[nodiscard]] ReadProblem Problem() const;
  // The system's words for a read error.
  [[nodiscard]] const std::string& Error() const { return buffer_.error; }
  std::istream& Stream() { return stream_; }

 private:
  // Hands out the file's bytes; at a read error or past the limit, it reports the end.
  struct Buffer : std::streambuf {
    int_type underflow() override;

    FileHandle file;
    std::size_t left = 0;  // bytes that may still be read, the one past the limit included
    bool readError = false;
    bool tooLarge = false;
    std::string error;
    std::array<char, std::size_t{8} << 10U> bytes{};
  };

  ReadProblem opening_ = ReadProblem::kNone;
  Buffer buffer_;
  std::istream stream_{&buffer_};
};

// What reading a whole file gave: its text, or why there is none.
struct FileText {
  ReadProblem problem = ReadProblem::kNone;
  std::string text;
  std::string error;  // the system's words for a read error
};

// Reads a whole regular file of at most `largest` bytes, as FileReading reads it.
FileText ReadRegularFile(const std::filesystem::path& path, std::size_t largest);

// Whether something, even a dangling link, has that name (through the bound file operations).
NameLookup LookUpName(const std::filesystem::path& path);

// True when something, even a dangling link, has that name, and also when that cannot be told:
// nothing is replaced on a guess.
bool NameIsTaken(const std::filesystem::path& path);

// True when the name is a regular file's own, not a link to one: a file the program keeps for
// itself is read only so.
bool IsPlainFile(const std::filesystem::path& path);

// True when both names lead to one and the same existing file.
bool SameFile(const std::filesystem::path& left, const std::filesystem::path& right);

// True when `path`, every link in it followed, names the existing folder `folder` itself or a
// name at any depth inside it. Folders are compared as files (one folder under two names, or in
// another case where names are compared without it, is one folder).
bool LeadsInto(const std::filesystem::path& path, const std::filesystem::path& folder);
