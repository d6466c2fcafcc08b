#include "exchange/exchange_files.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>

#include "register/safe_file_write.h"

namespace fs = std::filesystem;

bool OpenRegularFile(const fs::path& path, std::ifstream& file, std::ostream& err,
                     std::ios::openmode mode) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (status.type() == fs::file_type::not_found) {
    err << path.string() << ": no such file\n";
    return false;
  }
  if (status.type() != fs::file_type::regular) {
    err << path.string() << ": is not a regular file\n";
    return false;
  }
  file.open(path, mode);
  if (!file.is_open()) {
    err << path.string() << ": cannot be opened for reading\n";
  }
  return file.is_open();
}

std::optional<std::string> ReadWholeFile(const fs::path& path, std::size_t largest,
                                         std::ostream& err) {
  std::ifstream file;
  if (!OpenRegularFile(path, file, err, std::ios::in | std::ios::binary)) {
    return std::nullopt;
  }
  std::error_code error;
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

bool NameIsTaken(const fs::path& path) {
  std::error_code error;
  return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

bool SameFile(const fs::path& left, const fs::path& right) {
  std::error_code error;
  return fs::equivalent(left, right, error) && !error;
}
