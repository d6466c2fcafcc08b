#include "command/command_files.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "records/herd_rules.h"
#include "storage/file_access.h"
#include "storage/herd_file_text.h"
#include "storage/safe_file_write.h"

namespace fs = std::filesystem;

namespace {

std::string_view WhyNotRead(HerdFileVerdict verdict) {
  switch (verdict) {
    case HerdFileVerdict::kNoData: return "holds no records";
    case HerdFileVerdict::kTooManyRecords: return "holds more records than the register has slots";
    case HerdFileVerdict::kNotValid:
    case HerdFileVerdict::kRecords: break;
  }
  return "is not a valid herd data file";
}

}  // namespace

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
  // Read in pieces up to one byte past the limit, so that no file, however large or however it
  // grows while it is read, is ever held whole.
  constexpr std::size_t kPiece = std::size_t{64} << 10U;
  std::string text;
  std::vector<char> piece(kPiece);
  while (text.size() <= largest && file.read(piece.data(), std::ssize(piece)).gcount() > 0) {
    text.append(piece.data(), static_cast<std::size_t>(file.gcount()));
  }
  if (file.bad()) {
    err << path.string() << ": could not be read\n";
    return std::nullopt;
  }
  if (text.size() > largest) {
    err << path.string() << ": is too large, more than " << (largest >> 20U) << " MB\n";
    return std::nullopt;
  }
  return text;
}

std::optional<std::vector<FarmAnimal>> ReadHerdDataFile(const fs::path& path,
                                                        std::string_view notDone, std::ostream& err,
                                                        NoRecords noRecords) {
  std::ifstream file;
  if (!OpenForReading(path, file, err)) {
    return std::nullopt;
  }
  HerdFileContent content = ReadHerdFile(file, kHerdCapacity);
  if (content.verdict == HerdFileVerdict::kNoData && noRecords == NoRecords::kAccepted) {
    return std::vector<FarmAnimal>{};
  }
  if (content.verdict != HerdFileVerdict::kRecords) {
    err << path.string() << ": " << WhyNotRead(content.verdict) << "; " << notDone << '\n';
    return std::nullopt;
  }
  return std::move(content.records);
}

bool RefuseExisting(const fs::path& path, Existing existing, std::ostream& err) {
  if (existing == Existing::kReplace || !NameIsTaken(path)) {
    return false;
  }
  err << path.string() << ": already exists; add --replace to replace it\n";
  return true;
}

bool WriteFileSafely(const fs::path& path, std::string_view content, Existing existing,
                     std::ostream& err) {
  SafeFileWrite write(path, existing);
  if (!write.Opened()) {
    err << path.string() << ": cannot be written (is its folder there, and writable?)\n";
    return false;
  }
  switch (write.Commit(content)) {
    case CommitResult::kWritten: return true;
    case CommitResult::kNameTaken:
      err << path.string() << ": already exists; add --replace to replace it\n";
      return false;
    case CommitResult::kNotWritten:
    case CommitResult::kNotDurable:
      err << path.string() << ": could not be written; it is as it was\n";
      return false;
  }
  return false;
}

bool RefuseSameFile(const fs::path& read, const fs::path& written, std::ostream& err) {
  if (!SameFile(read, written)) {
    return false;
  }
  err << written.string() << ": is the file being read; choose another name\n";
  return true;
}

void ReportWritten(std::ostream& out, const fs::path& file, std::size_t animals) {
  out << file.string() << ": " << animals << (animals == 1 ? " animal" : " animals")
      << " written\n";
}
