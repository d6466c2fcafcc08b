#include "storage/safe_file_write.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>

#include "storage/file_operations.h"
#include "storage/state_folder.h"
#include "text/number_text.h"

namespace fs = std::filesystem;

namespace {

// Temporary names tried beside a target before giving up. The first is this process's own; the
// others only serve when a file of that name could not be cleared away.
constexpr int kTemporaryNameTries = 100;

// The last character of ASCII, which is all that a temporary file's own part of its name holds.
constexpr unsigned kLastAscii = 0x7F;

// A link is followed, so that the file it points to is the one replaced and the link stays.
fs::path FileBehindLink(const fs::path& target) {
  std::error_code error;
  if (!fs::is_symlink(target, error)) {
    return target;
  }
  fs::path resolved = fs::weakly_canonical(target, error);
  return error ? target : resolved;
}

// Only a plain file, or a name not yet in use, can be replaced; a folder or a device never is. A
// private write replaces a link itself, whatever it leads to.
bool CanBeReplaced(const fs::path& target, WriteMode mode) {
  if (!target.has_filename()) {
    return false;
  }
  std::error_code error;
  const fs::file_status status =
      mode == WriteMode::kPrivate ? fs::symlink_status(target, error) : fs::status(target, error);
  return !fs::exists(status) || fs::is_regular_file(status) || fs::is_symlink(status);
}

// ".NAME.PROCESS.tmp", then ".NAME.PROCESS-ATTEMPT.tmp".
fs::path TemporaryName(const fs::path& target, int attempt) {
  // Built as a path, so that a name is never converted between narrow and wide characters.
  fs::path name(".");
  name += target.filename();
  name += "." + std::to_string(CurrentProcessId());
  if (attempt > 0) {
    name += "-" + std::to_string(attempt);
  }
  name += ".tmp";
  return target.parent_path() / name;
}

// The part of `name` between `prefix` and `suffix`, when it is all ASCII; none when the name does
// not begin and end so, or holds another character there.
std::optional<std::string> AsciiBetween(const fs::path::string_type& name,
                                        const fs::path::string_type& prefix,
                                        const fs::path::string_type& suffix) {
  if (name.size() < prefix.size() + suffix.size() || !name.starts_with(prefix) ||
      !name.ends_with(suffix)) {
    return std::nullopt;
  }
  std::string text;
  for (std::size_t at = prefix.size(); at < name.size() - suffix.size(); ++at) {
    const auto code = static_cast<std::make_unsigned_t<fs::path::value_type>>(name[at]);
    if (code > kLastAscii) {
      return std::nullopt;
    }
    text.push_back(static_cast<char>(code));
  }
  return text;
}

// True when `candidate` is a temporary file of a write beside `target` whose writer has ended:
// ".NAME.tmp" (as earlier versions named it), or ".NAME.PROCESS.tmp" or ".NAME.PROCESS-N.tmp" of
// a process that is no longer running. A write takes the name from its start until its file has
// taken the target's place, so a running writer's file is never taken for a left one.
bool IsAbandonedTemporaryOf(const fs::path& target, const fs::path& candidate) {
  const fs::path::string_type dot = fs::path(".").native();
  const std::optional<std::string> middle =
      AsciiBetween(candidate.filename().native(), dot + target.filename().native() + dot,
                   fs::path("tmp").native());
  if (!middle) {
    return false;
  }
  if (middle->empty()) {
    return true;  // ".NAME.tmp"
  }
  std::string_view numbers(*middle);
  if (!numbers.ends_with('.')) {
    return false;
  }
  numbers.remove_suffix(1);
  const std::size_t dash = numbers.find('-');
  // A process number of any system fits in 32 bits; a longer number is not one.
  const std::optional<std::uint32_t> process =
      WholeFromText<std::uint32_t>(numbers.substr(0, dash));
  const bool attempt = dash == std::string_view::npos ||
                       WholeFromText<unsigned>(numbers.substr(dash + 1)).has_value();
  return process.has_value() && attempt && !ProcessIsRunning(*process);
}

fs::path FolderOf(const fs::path& file) {
  return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

}  // namespace

SafeFileWrite::SafeFileWrite(const fs::path& target, Existing existing, WriteMode mode)
    : operations_(TheFileOperations()),
      target_(mode == WriteMode::kPrivate ? target : FileBehindLink(target)),
      existing_(existing),
      mode_(mode) {
  if (operations_.MayUse(target_) && CanBeReplaced(target_, mode_)) {
    ClearAbandonedTemporaries();
    CreateTemporaryBeside();
  }
}

SafeFileWrite::~SafeFileWrite() {
  file_.reset();
  if (!temporary_.empty() && !replaced_) {
    operations_.Remove(temporary_);
  }
}

// Temporary files that killed runs left beside the target would otherwise pile up for ever.
void SafeFileWrite::ClearAbandonedTemporaries() const {
  std::error_code error;
  for (fs::directory_iterator entry(FolderOf(target_), error), end; !error && entry != end;
       entry.increment(error)) {
    if (IsAbandonedTemporaryOf(target_, entry->path())) {
      operations_.Remove(entry->path());
    }
  }
}

void SafeFileWrite::CreateTemporaryBeside() {
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    const fs::path candidate = TemporaryName(target_, attempt);
    file_ = mode_ == WriteMode::kPrivate ? operations_.CreateNewOwnerOnly(candidate)
                                         : operations_.CreateNew(candidate);
    if (file_ != nullptr) {
      temporary_ = candidate;
      return;
    }
    if (operations_.LookUp(candidate).use != NameUse::kTaken) {
      return;  // the folder itself refuses a new file, or cannot even be searched
    }
  }
}

CommitResult SafeFileWrite::Commit(std::string_view content) {
  Append(content);
  return Commit();
}

bool SafeFileWrite::Append(std::string_view bytes) {
  if (!Opened() || writeFailed_) {
    return false;
  }
  writeFailed_ = !operations_.Write(*file_, bytes);
  return !writeFailed_;
}

CommitResult SafeFileWrite::Commit() {
  if (!Opened()) {
    return CommitResult::kNotWritten;
  }
  return Replace();
}

CommitResult SafeFileWrite::Replace() {
  // Without the sync, a power cut soon after the rename can leave the target empty.
  const bool written = !writeFailed_ && operations_.Sync(*file_);
  const bool closed = operations_.Close(std::move(file_));
  if (!written || !closed) {
    return CommitResult::kNotWritten;
  }
  // A private file keeps the rights it was created with, whatever had its name before.
  std::error_code error;
  const bool targetExists =
      existing_ == Existing::kReplace && mode_ == WriteMode::kUsual && fs::exists(target_, error);
  if (targetExists && !operations_.CopyPermissions(target_, temporary_)) {
    return CommitResult::kNotWritten;
  }
  const MoveResult moved = operations_.Move(temporary_, target_, existing_);
  replaced_ = moved == MoveResult::kMoved;
  if (!replaced_) {
    return moved == MoveResult::kNameTaken ? CommitResult::kNameTaken : CommitResult::kNotWritten;
  }
  return operations_.SyncFolder(FolderOf(target_)) ? CommitResult::kWritten
                                                   : CommitResult::kNotDurable;
}
