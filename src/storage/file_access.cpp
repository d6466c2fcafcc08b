#include "storage/file_access.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

OpenProblem OpenRegularFile(const fs::path& path, std::ifstream& file) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (status.type() == fs::file_type::not_found) {
    return OpenProblem::kNotFound;
  }
  if (status.type() != fs::file_type::regular) {
    return OpenProblem::kNotRegularFile;
  }
  file.open(path, std::ios::in | std::ios::binary);
  return file.is_open() ? OpenProblem::kNone : OpenProblem::kCannotOpen;
}

bool NameIsTaken(const fs::path& path) {
  std::error_code error;
  return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

bool SameFile(const fs::path& left, const fs::path& right) {
  std::error_code error;
  return fs::equivalent(left, right, error) && !error;
}
