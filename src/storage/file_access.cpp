/*
 * Reads files up to a size limit and answers questions about names. FileReading decides in its
 * constructor whether the file may be opened, and its stream then draws bytes through
 * Buffer::underflow, which enforces the limit. ReadRegularFile drains that stream and asks
 * Problem() again afterwards, because a read error or growth past the limit shows only while
 * reading.
 */
#include "storage/file_access.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>

#include "storage/durable_storage.h"
#include "storage/file_operations.h"

namespace fs = std::filesystem;

FileReading::FileReading(const fs::path& path, std::size_t largest) {
  std::error_code error;
  const bool mayUse = TheFileOperations().MayUse(path);
  const fs::file_status status = mayUse ? fs::status(path, error) : fs::file_status();
  // A failed call returns the largest uintmax_t, so the size counts only while `error` is clear;
  // otherwise a file of unknown size would be refused as too large.
  const std::uintmax_t size = mayUse ? fs::file_size(path, error) : 0;
  if (!mayUse) {
    opening_ = ReadProblem::kCannotOpen;
  } else if (status.type() == fs::file_type::not_found) {
    opening_ = ReadProblem::kNotFound;
  } else if (status.type() != fs::file_type::regular) {
    opening_ = ReadProblem::kNotRegularFile;
  } else if (!error && size > largest) {
    opening_ = ReadProblem::kTooLarge;
  } else {
    buffer_.file = OpenFileForReading(path);
    // The extra byte tells a full file from an oversized one. With a limit of 10, `left` starts at
    // 11: a file of 10 bytes leaves 1, while an 11th byte brings it to 0.
    buffer_.left = largest + 1;
    opening_ = buffer_.file == nullptr ? ReadProblem::kCannotOpen : ReadProblem::kNone;
  }
  if (opening_ != ReadProblem::kNone) {
    // Nothing was opened, so reads must fail at once instead of looking like an empty file.
    stream_.setstate(std::ios::badbit);
  }
}

ReadProblem FileReading::Problem() const {
  if (opening_ != ReadProblem::kNone) {
    return opening_;
  }
  if (buffer_.readError) {
    return ReadProblem::kReadError;
  }
  return buffer_.tooLarge ? ReadProblem::kTooLarge : ReadProblem::kNone;
}

FileReading::Buffer::int_type FileReading::Buffer::underflow() {
  if (file == nullptr || readError || tooLarge) {
    return traits_type::eof();
  }
  const std::size_t got = std::fread(bytes.data(), 1, std::min(bytes.size(), left), file.get());
  // Checked before the count is used: bytes that came with a failed read are dropped, not handed
  // out.
  if (std::ferror(file.get()) != 0) {
    readError = true;
    error = std::generic_category().message(errno);
    return traits_type::eof();
  }
  left -= got;
  if (left == 0) {
    tooLarge = true;  // the byte past the limit was there
    return traits_type::eof();
  }
  // `left` is above 0 here, so reading nothing means the ordinary end of the file.
  if (got == 0) {
    return traits_type::eof();
  }
  setg(bytes.data(), bytes.data(), std::next(bytes.data(), static_cast<std::ptrdiff_t>(got)));
  // The conversion keeps a byte 0xFF from being taken for the end-of-file value.
  return traits_type::to_int_type(bytes.front());
}

FileText ReadRegularFile(const fs::path& path, std::size_t largest) {
  FileReading reading(path, largest);
  FileText read;
  if (reading.Problem() == ReadProblem::kNone) {
    // Read straight into one piece of memory of the size the file had when opened, then whatever
    // it gained since (the stream ends past the limit).
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    std::istream& in = reading.Stream();
    read.text.resize(error ? 0 : static_cast<std::size_t>(std::min<std::uintmax_t>(size, largest)));
    // A file that shrank meanwhile gives fewer bytes, and the text is cut to those. The loop below
    // is needed even when all arrived: only another read finds the end, an error or a byte past
    // the limit.
    read.text.resize(
        static_cast<std::size_t>(in.read(read.text.data(), std::ssize(read.text)).gcount()));
    std::array<char, std::size_t{4} << 10U> piece{};
    while (in) {
      read.text.append(piece.data(),
                       static_cast<std::size_t>(in.read(piece.data(), std::ssize(piece)).gcount()));
    }
  }
  read.problem = reading.Problem();
  read.error = reading.Error();
  if (read.problem != ReadProblem::kNone) {
    // A partly read text is never returned beside a problem.
    read.text.clear();
  }
  return read;
}

NameLookup LookUpName(const fs::path& path) {
  return TheFileOperations().LookUp(path);
}

bool NameIsTaken(const fs::path& path) {
  return LookUpName(path).use != NameUse::kFree;
}

bool IsPlainFile(const fs::path& path) {
  std::error_code error;
  // A failed lookup gives a type other than regular, and so false.
  return fs::is_regular_file(fs::symlink_status(path, error));
}

bool SameFile(const fs::path& left, const fs::path& right) {
  std::error_code error;
  return fs::equivalent(left, right, error) && !error;
}

// Resolves the path, then climbs from it towards the root, comparing each level with the folder.
// If /home/link leads to /data/out and the folder is /data, /home/link/new.csv becomes
// /data/out/new.csv, and the third comparison matches. Levels that do not exist yet compare as
// different and are passed over.
bool LeadsInto(const fs::path& path, const fs::path& folder) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  fs::path resolved = fs::weakly_canonical(absolute, error);
  if (error) {
    resolved = absolute.lexically_normal();
  }
  for (fs::path part = resolved; !part.empty(); part = part.parent_path()) {
    if (SameFile(part, folder)) {
      return true;
    }
    // A root is its own parent, so the climb would never end without this.
    if (part == part.parent_path()) {
      break;
    }
  }
  return false;
}
