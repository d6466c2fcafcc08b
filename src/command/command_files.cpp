/*
 * Stands between the commands and the disk: each path is read or written through the storage code,
 * and what goes wrong is put into words on `err` while the caller gets only an empty optional, a
 * false or an exit status. A herd data file is opened twice, first for a look at its opening bytes
 * to catch a CSV file or workbook, then from the start for its records. Output runs from the
 * caller's `write` function through a stream and SafeWriteBuffer into a SafeFileWrite, and the
 * result of its Commit decides what is said and returned.
 */
#include "command/command_files.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <ios>
#include <istream>
#include <iterator>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "command/command_call.h"
#include "command/file_kinds.h"
#include "records/herd_rules.h"
#include "storage/file_access.h"
#include "storage/herd_file_text.h"
#include "storage/safe_file_write.h"
#include "text/characters.h"
#include "text/safe_text.h"

namespace fs = std::filesystem;

namespace {

std::string_view WhyNotRead(HerdFileVerdict verdict) {
  switch (verdict) {
    case HerdFileVerdict::kNoData: return "holds no records";
    case HerdFileVerdict::kTooManyRecords: return "holds more records than the register has slots";
    // ReadHerdDataFile never asks about kRecords, which is no failure; it stands here only so that
    // the switch names it.
    case HerdFileVerdict::kNotValid:
    case HerdFileVerdict::kRecords: break;
  }
  return "is not a valid herd data file";
}

// The shift divides by 1,048,576 and drops the remainder: 5,767,168 bytes, five and a half MiB,
// give "5 MiB". Only a limit of whole MiB is shown exactly.
std::string Mebibytes(std::size_t bytes) {
  return std::to_string(bytes >> 20U) + " MiB";
}

// True when the file could be read; otherwise says why (the words for "too large" are given).
bool SayWhyNotRead(const fs::path& path, ReadProblem problem, std::string_view error,
                   std::string_view tooLarge, std::ostream& err) {
  const std::string name = Shown(path);
  switch (problem) {
    case ReadProblem::kNone: return true;
    case ReadProblem::kNotFound: err << name << ": no such file\n"; break;
    case ReadProblem::kNotRegularFile: err << name << ": is not a regular file\n"; break;
    case ReadProblem::kCannotOpen: err << name << ": cannot be opened for reading\n"; break;
    // The two callers word this case themselves, since ReadHerdDataFile also has to say what was
    // not done.
    case ReadProblem::kTooLarge: err << name << ": " << tooLarge << '\n'; break;
    case ReadProblem::kReadError: err << name << ": could not be read: " << error << '\n'; break;
  }
  return false;
}

// True, once said with the command that takes it, when the file given as a herd data file is a
// CSV file or a workbook. A file that cannot be read is left to the reader of herd
// data files, which says why.
bool RefuseOtherKind(const fs::path& herdFile, std::ostream& err) {
  // A reading of its own, so that the one ReadHerdDataFile opens afterwards still starts at the
  // first byte.
  FileReading file(herdFile, kLargestHerdFile);
  constexpr std::streamsize kFirstBytes = 4096;
  std::string firstBytes(kFirstBytes, '\0');
  // A file shorter than the block puts the stream in a failed state, but gcount still tells how
  // much came. A file of 10 bytes leaves 10 here, without the padding nulls that would otherwise
  // be examined as content.
  firstBytes.resize(
      static_cast<std::size_t>(file.Stream().read(firstBytes.data(), kFirstBytes).gcount()));
  if (file.Problem() != ReadProblem::kNone) {
    return false;
  }
  if (const std::optional<SpreadsheetKind> spreadsheet = FindSpreadsheetKind(firstBytes)) {
    err << Shown(herdFile) << ": is " << spreadsheet->name << ", not a herd data file; ";
    // A kind that herd import cannot take needs the detour through .xlsx first, so it gets other
    // advice.
    if (spreadsheet->imported) {
      err << "to make a herd data file of it: herd import " << ShownInCommand(herdFile)
          << " HERDFILE\n";
    } else {
      err << "save it as .xlsx in its spreadsheet program, then use herd import WORKBOOK "
             "HERDFILE\n";
    }
    return true;
  }
  if (StartsLikeHerdCsv(firstBytes)) {
    err << Shown(herdFile)
        << ": is a CSV file, not a herd data file; to make a herd data file of it: herd import "
        << ShownInCommand(herdFile) << " HERDFILE\n";
    return true;
  }
  return false;
}

// Hands what a stream writes to a safe write, as it comes.
class SafeWriteBuffer : public std::streambuf {
 public:
  // No put area is set, so a block goes straight to xsputn and a single character to overflow.
  // Nothing waits in this buffer, and Commit needs no flush before it.
  explicit SafeWriteBuffer(SafeFileWrite& write) : write_(write) {}

 protected:
  std::streamsize xsputn(const char* bytes, std::streamsize count) override {
    // A refused append is reported as no characters taken, which puts the stream in a failed
    // state; output sent to it after that is dropped.
    return write_.Append({bytes, static_cast<std::size_t>(count)}) ? count : 0;
  }
  int_type overflow(int_type byte) override {
    // A call with eof carries no character to write; any value other than eof answers that all is
    // well.
    if (traits_type::eq_int_type(byte, traits_type::eof())) {
      return traits_type::not_eof(byte);
    }
    const char one = traits_type::to_char_type(byte);
    return write_.Append({&one, 1}) ? byte : traits_type::eof();
  }

 private:
  SafeFileWrite& write_;
};

}  // namespace

std::string Shown(const fs::path& path) {
  const std::u8string name = path.u8string();  // as UTF-8 on every system, then made safe
  // The UTF-8 name is made of char8_t, which std::string does not take directly, hence the copy
  // through iterators.
  return SafeText(std::string(name.begin(), name.end()));
}

std::string ShownInCommand(const fs::path& path) {
  std::string name = Shown(path);
  const auto plain = [](char c) {
    // Bytes of characters beyond ASCII are plain: no shell gives them a meaning.
    return IsLetter(c) || IsDigit(c) ||
           std::string_view("._-/+,=@:").find(c) != std::string_view::npos ||
           static_cast<unsigned char>(c) >= 0x80U;
  };
  // An empty name is tested by itself because all_of is true of no characters; unquoted, it would
  // vanish from the suggested command and leave it one operand short.
  if (name.empty() || !std::ranges::all_of(name, plain)) {
    name = '"' + name + '"';
  }
  return name;
}

std::optional<std::string> ReadWholeFile(const fs::path& path, std::size_t largest,
                                         std::ostream& err) {
  FileText read = ReadRegularFile(path, largest);
  if (!SayWhyNotRead(path, read.problem, read.error,
                     "is too large, more than " + Mebibytes(largest), err)) {
    return std::nullopt;
  }
  // A member is not moved out by a plain return; without the move the whole content would be
  // copied.
  return std::move(read.text);
}

std::optional<std::vector<FarmAnimal>> ReadHerdDataFile(const fs::path& path,
                                                        std::string_view notDone, std::ostream& err,
                                                        NoRecords noRecords) {
  if (RefuseOtherKind(path, err)) {
    return std::nullopt;
  }
  // `notDone` is joined on here because SayWhyNotRead ends its line right after these words.
  const std::string tooLarge = "is larger than a herd data file can be (more than " +
                               Mebibytes(kLargestHerdFile) + "); " + std::string(notDone);
  FileReading file(path, kLargestHerdFile);
  HerdFileContent content = ReadHerdFile(file.Stream(), kHerdCapacity);
  // Asked after the records are read and before the verdict is used: a file that could not be read
  // has no verdict worth telling, and its user should hear of the reading problem instead.
  if (!SayWhyNotRead(path, file.Problem(), file.Error(), tooLarge, err)) {
    return std::nullopt;
  }
  // Has to come before the test for kAccepted, or a verdict of kNoData on a file without a count
  // would pass there as a herd of no animals.
  if (content.noCount) {
    content.verdict = HerdFileVerdict::kNotValid;  // a file of another kind, not an empty herd
  }
  if (content.verdict == HerdFileVerdict::kNoData && noRecords == NoRecords::kAccepted) {
    return std::vector<FarmAnimal>{};
  }
  if (content.verdict != HerdFileVerdict::kRecords) {
    err << Shown(path) << ": " << WhyNotRead(content.verdict) << "; " << notDone << '\n';
    return std::nullopt;
  }
  return std::move(content.records);
}

bool RefuseExisting(const fs::path& path, Existing existing, std::ostream& err) {
  // True means refused here, the opposite of WriteFileSafely, where true means done. With kReplace
  // the disk is not looked at.
  if (existing == Existing::kReplace || !NameIsTaken(path)) {
    return false;
  }
  err << Shown(path) << ": already exists; add --replace to replace it\n";
  return true;
}

// Each message says what is true of the file afterwards.
bool WriteFileSafely(const fs::path& path, std::string_view content, Existing existing,
                     std::ostream& err) {
  // The function keeps only a view of `content`, which is enough because it is called before this
  // call returns.
  return WriteFileSafely(
      path, [content](std::ostream& file) { file.write(content.data(), std::ssize(content)); },
      existing, err);
}

bool WriteFileSafely(const fs::path& path, const std::function<void(std::ostream&)>& write,
                     Existing existing, std::ostream& err) {
  const std::string name = Shown(path);
  SafeFileWrite safeWrite(path, existing);
  // Tested before `write` runs, so that no content is produced for a file that cannot be opened.
  if (!safeWrite.Opened()) {
    err << name << ": cannot be written (is its folder there, and writable?)\n";
    return false;
  }
  SafeWriteBuffer buffer(safeWrite);
  std::ostream file(&buffer);
  write(file);
  // The state of `file` is not examined; a failed append has to show in the result of Commit, the
  // only place where success is decided.
  switch (safeWrite.Commit()) {
    case CommitResult::kWritten: return true;
    // Reached even after RefuseExisting found the name free, when another program has taken it in
    // the meantime.
    case CommitResult::kNameTaken:
      err << name << ": already exists; add --replace to replace it\n";
      break;
    case CommitResult::kNotWritten:
      err << name << ": the write failed; nothing was written, " << name << " is as it was\n";
      break;
    // The file has been replaced by now, yet the result is false: WriteToFileOrOutput then returns
    // kCommandFailed and leaves out the line with the number of animals.
    case CommitResult::kNotDurable:
      err << name << ": holds the new content, but it may not survive a power cut (its folder "
          << "could not be flushed to the disk)\n";
      break;
  }
  return false;
}

int WriteToFileOrOutput(const std::optional<fs::path>& file, Existing existing,
                        const std::function<void(std::ostream&)>& write, std::string_view text,
                        std::size_t animals, std::ostream& out, std::ostream& err) {
  if (!file) {
    write(out);
    // Pushes out what the stream still holds, so that a late failure, such as a full disk behind a
    // redirection, shows in the test that follows.
    out << std::flush;
    if (!out) {
      err << "herd: " << text << " could not be written to standard output\n";
      return kCommandFailed;
    }
    // No count is reported on this path: `out` carries the text itself, and the extra line would
    // end up in it.
    return kCommandDone;
  }
  if (!WriteFileSafely(*file, write, existing, err)) {
    return kCommandFailed;
  }
  // Here the text went to the file, so `out` is free for the message, which is given only after a
  // successful write.
  ReportWritten(out, *file, animals);
  return kCommandDone;
}

bool RefuseSameFile(const fs::path& read, const fs::path& written, std::ostream& err) {
  if (!SameFile(read, written)) {
    return false;
  }
  // Names the written file, as that is the name to change.
  err << Shown(written) << ": is the file being read; choose another name\n";
  return true;
}

void ReportWritten(std::ostream& out, const fs::path& file, std::size_t animals) {
  // Only 1 takes the singular; an empty herd reads "0 animals written".
  out << Shown(file) << ": " << animals << (animals == 1 ? " animal" : " animals") << " written\n";
}
