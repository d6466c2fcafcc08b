/*
 * Opens, reads and replaces files for the command line. A read passes through OpenForReading, then
 * the size limit, and only then takes the content; a write opens a SafeFileWrite and commits the
 * content to it. Each failure ends in one message on `err` and a false or empty result.
 */
#include "exchange/exchange_files.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>

#include "storage/file_access.h"
#include "storage/safe_file_write.h"

namespace fs = std::filesystem;

bool OpenForReading(const fs::path& path, std::ifstream& file, std::ostream& err) {
  switch (OpenRegularFile(path, file)) {
    case OpenProblem::kNone: return true;
    case OpenProblem::kNotFound: err << path.string() << ": no such file\n"; break;
    case OpenProblem::kNotRegularFile: err << path.string() << ": is not a regular file\n"; break;
    case OpenProblem::kCannotOpen:
      err << path.string() << ": cannot be opened for reading\n";
      break;
  }
  return false;
}

std::optional<std::string> ReadWholeFile(const fs::path& path, std::size_t largest,
                                         std::ostream& err) {
  std::ifstream file;
  if (!OpenForReading(path, file, err)) {
    return std::nullopt;
  }
  std::error_code error;
  // On failure file_size returns the largest value of its type, which would pass for too large, so
  // the error is tested as well; a file whose size cannot be told is still read. A file of exactly
  // `largest` bytes is accepted.
  if (fs::file_size(path, error) > largest && !error) {
    err << path.string() << ": is too large, more than " << (largest >> 20U) << " MB\n";
    return std::nullopt;
  }
  std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (file.bad()) {
    err << path.string() << ": could not be read\n";
    return std::nullopt;
  }
  return text;
}

bool WriteFileSafely(const fs::path& path, std::string_view content, std::ostream& err) {
  SafeFileWrite write(path);
  if (!write.Opened()) {
    err << path.string() << ": cannot be written (is its folder there, and writable?)\n";
    return false;
  }
  if (!write.Commit(content)) {
    err << path.string() << ": could not be written; it is as it was\n";
    return false;
  }
  return true;
}
