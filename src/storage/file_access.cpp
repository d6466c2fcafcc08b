#include "storage/file_access.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "storage/durable_storage.h"

namespace fs = std::filesystem;

FileText ReadRegularFile(const fs::path& path, std::size_t largest) {
  using Problem = FileText::Problem;
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (status.type() == fs::file_type::not_found) {
    return {Problem::kNotFound, {}, {}};
  }
  if (status.type() != fs::file_type::regular) {
    return {Problem::kNotRegularFile, {}, {}};
  }
  const std::uintmax_t size = fs::file_size(path, error);
  if (!error && size > largest) {
    return {Problem::kTooLarge, {}, {}};
  }
  const FileHandle file = OpenFileForReading(path);
  if (file == nullptr) {
    return {Problem::kCannotOpen, {}, {}};
  }
  FileText read;
  read.text.resize(error ? 0 : static_cast<std::size_t>(size));
  read.text.resize(std::fread(read.text.data(), 1, read.text.size(), file.get()));
  // Whatever the file gained since its size was taken, up to one byte past the limit.
  std::array<char, std::size_t{4} << 10U> piece{};
  while (read.text.size() <= largest && std::feof(file.get()) == 0 &&
         std::ferror(file.get()) == 0) {
    read.text.append(piece.data(), std::fread(piece.data(), 1, piece.size(), file.get()));
  }
  if (std::ferror(file.get()) != 0) {
    return {Problem::kReadError, {}, std::generic_category().message(errno)};
  }
  if (read.text.size() > largest) {
    return {Problem::kTooLarge, {}, {}};
  }
  return read;
}

bool NameIsTaken(const fs::path& path) {
  std::error_code error;
  return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

bool SameFile(const fs::path& left, const fs::path& right) {
  std::error_code error;
  return fs::equivalent(left, right, error) && !error;
}
