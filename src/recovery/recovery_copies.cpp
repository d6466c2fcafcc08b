#include "recovery/recovery_copies.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <exception>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "recovery/copy_facts.h"
#include "storage/file_access.h"
#include "storage/file_operations.h"
#include "storage/herd_file_text.h"
#include "storage/state_folder.h"
#include "text/number_text.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPrefix = "herd-";
constexpr std::string_view kCopyExtension = ".txt";
constexpr std::string_view kAboutExtension = ".about";
constexpr std::string_view kMarkExtension = ".old";
constexpr std::string_view kLockExtension = ".lock";
constexpr std::time_t kDay = std::time_t{24} * 60 * 60;
// How long a copy of an ended session is kept after its last change.
constexpr std::time_t kKeptFor = 30 * kDay;

// What the stem of a session's file names tells.
struct SessionName {
  std::time_t started = 0;
  unsigned long processId = 0;
};

// The moment of a stamp "20250314T093012Z"; none for a stamp of another form.
std::optional<std::time_t> StampMoment(std::string_view stamp) {
  if (stamp.size() != 16 || stamp[8] != 'T' || stamp[15] != 'Z') {
    return std::nullopt;
  }
  const auto year = WholeFromText<int>(stamp.substr(0, 4));
  const auto month = WholeFromText<unsigned>(stamp.substr(4, 2));
  const auto day = WholeFromText<unsigned>(stamp.substr(6, 2));
  const auto hour = WholeFromText<int>(stamp.substr(9, 2));
  const auto minute = WholeFromText<int>(stamp.substr(11, 2));
  const auto second = WholeFromText<int>(stamp.substr(13, 2));
  if (!year || !month || !day || !hour || !minute || !second) {
    return std::nullopt;
  }
  using namespace std::chrono;
  const year_month_day date{std::chrono::year{*year}, std::chrono::month{*month},
                            std::chrono::day{*day}};
  if (!date.ok()) {
    return std::nullopt;
  }
  const sys_seconds start = sys_days{date} + hours{*hour} + minutes{*minute} + seconds{*second};
  return system_clock::to_time_t(start);
}

// The session of a stem "herd-20250314T093012Z-4242" (perhaps followed by "-2"); none for a stem
// of another form.
std::optional<SessionName> ParseSessionStem(std::string_view stem) {
  constexpr std::size_t kStamp = 16;
  if (!stem.starts_with(kPrefix)) {
    return std::nullopt;
  }
  stem.remove_prefix(kPrefix.size());
  if (stem.size() < kStamp + 2 || stem[kStamp] != '-') {
    return std::nullopt;
  }
  const std::string_view rest = stem.substr(kStamp + 1);
  const std::size_t dash = rest.find('-');
  const auto processId = WholeFromText<unsigned long>(rest.substr(0, dash));
  const auto started = StampMoment(stem.substr(0, kStamp));
  if (!processId || !started ||
      (dash != std::string_view::npos && !WholeFromText<int>(rest.substr(dash + 1)))) {
    return std::nullopt;
  }
  return SessionName{*started, *processId};
}

// A file name split at its first full stop: the session's stem and what follows it.
std::pair<std::string, std::string> SplitName(const fs::path& file) {
  const std::string name = file.filename().string();
  const std::size_t dot = name.find('.');
  if (dot == std::string::npos) {
    return {name, ""};
  }
  return {name.substr(0, dot), name.substr(dot)};
}

CopyFiles FilesOf(const fs::path& folder, const std::string& stem, const std::string& copyStem,
                  SessionName session) {
  return {folder / (copyStem + std::string(kCopyExtension)),
          folder / (copyStem + std::string(kAboutExtension)),
          folder / (copyStem + std::string(kMarkExtension)),
          folder / (stem + std::string(kLockExtension)),
          session.started,
          session.processId};
}

// The files a copy's path names: "STEM.txt" or "STEM.N.txt"; none when it is not a copy's name.
std::optional<CopyFiles> FilesOfCopy(const fs::path& copy) {
  const auto [stem, rest] = SplitName(copy);
  const std::optional<SessionName> session = ParseSessionStem(stem);
  if (!session || !rest.ends_with(kCopyExtension)) {
    return std::nullopt;
  }
  const std::string_view middle =
      std::string_view(rest).substr(0, rest.size() - kCopyExtension.size());
  if (!middle.empty() && (!middle.starts_with('.') || !WholeFromText<int>(middle.substr(1)))) {
    return std::nullopt;
  }
  return FilesOf(copy.parent_path(), stem, stem + std::string(middle), *session);
}

// The record count on the first line of a copy; its records are not read.
std::optional<int> RecordCount(const fs::path& copy) {
  FileReading file(copy, kLargestHerdFile);
  const std::optional<int> count = ReadHerdFileCount(file.Stream());
  return file.Problem() == ReadProblem::kNone ? count : std::nullopt;
}

// The names in the folder, read once; none when it cannot be read.
std::vector<fs::path> FolderNames(const fs::path& folder) {
  std::vector<fs::path> names;
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    names.push_back(entry->path());
  }
  return names;
}

// A copy found in the folder, and when its own file was last written.
struct FoundCopy {
  CopyFiles files;
  std::time_t written = 0;
};

// Each copy among the names, found by its name; a name that is no regular file of its own (a
// link, a folder) is no copy.
std::vector<FoundCopy> CopiesAmong(const std::vector<fs::path>& names) {
  std::vector<FoundCopy> found;
  for (const fs::path& name : names) {
    try {
      std::optional<CopyFiles> files = FilesOfCopy(name);
      const std::optional<std::time_t> written =
          files ? OwnFileWriteTime(files->copy) : std::nullopt;
      if (written) {
        found.push_back({std::move(*files), *written});
      }
    } catch (const std::exception&) {
      continue;  // a name that cannot be read as ours is not ours
    }
  }
  return found;
}

RecoveryCopy CopyAt(const FoundCopy& found) {
  const CopyFiles& files = found.files;
  CopyFacts facts = ReadCopyFacts(files.about);
  RecoveryCopy copy{files, facts.lastChanged.value_or(found.written), RecordCount(files.copy),
                    std::move(facts.replacedBy)};
  SessionLock lock;
  copy.session = TakeEndedSession(files, lock);
  return copy;
}

// True when a copy of the session, other than `except`, is in its folder.
bool SessionHasOtherCopies(const CopyFiles& session, const fs::path& except) {
  return std::ranges::any_of(FolderNames(session.lock.parent_path()), [&](const fs::path& name) {
    const std::optional<CopyFiles> files = FilesOfCopy(name);
    return files && files->lock == session.lock && files->copy != except;
  });
}

// True when the moment is more than 30 days before `now` (one after it is new).
bool IsOld(std::time_t moment, std::time_t now) {
  return moment < now - kKeptFor;
}

bool Older(const fs::path& file, std::time_t now) {
  const std::optional<std::time_t> changed = LastWriteTime(file);
  return changed && IsOld(*changed, now);
}

// A file an ended session may have left behind without a copy: a temporary file of a copy's
// safe write (a session killed in the middle of one), a side file, a mark of age, or a lock file.
bool IsLeftover(const fs::path& file) {
  const std::string name = file.filename().string();
  if (name.starts_with("." + std::string(kPrefix))) {
    return name.ends_with(".tmp");
  }
  const auto [stem, rest] = SplitName(file);
  return ParseSessionStem(stem) && (rest.ends_with(kAboutExtension) ||
                                    rest.ends_with(kMarkExtension) || rest == kLockExtension);
}

// The names of a folder, read once, and a quick look-up of whether one of them is there.
class FolderListing {
 public:
  explicit FolderListing(const fs::path& folder) : paths_(FolderNames(folder)) {
    for (const fs::path& path : paths_) {
      names_.insert(path.filename().native());
    }
  }

  [[nodiscard]] const std::vector<fs::path>& Paths() const { return paths_; }
  [[nodiscard]] bool Has(const fs::path& path) const {
    return names_.contains(path.filename().native());
  }

 private:
  std::vector<fs::path> paths_;
  std::unordered_set<fs::path::string_type> names_;
};

// The copies among the names, each session's together (by its lock file's name).
std::unordered_map<fs::path::string_type, std::vector<FoundCopy>> CopiesBySession(
    const FolderListing& listing) {
  std::unordered_map<fs::path::string_type, std::vector<FoundCopy>> sessions;
  for (FoundCopy& copy : CopiesAmong(listing.Paths())) {
    sessions[copy.files.lock.native()].push_back(std::move(copy));
  }
  return sessions;
}

// Puts a mark of age beside a copy: an empty file whose own time is `now`, when a start-up found
// the copy old. It is not put on stable storage: a mark lost to a power cut only puts the
// deletion off.
void MarkFoundOld(const fs::path& mark, bool markThere, std::time_t now) {
  FileOperations& files = TheFileOperations();
  if (markThere) {
    files.Remove(mark);  // a mark of the future, or whatever has its name: never followed
  }
  FileHandle file = files.CreateNewOwnerOnly(mark);
  if (file == nullptr) {
    return;
  }
  const bool closed = files.Close(std::move(file));
  std::error_code error;
  fs::last_write_time(
      mark, fs::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(now)),
      error);
  if (!closed || error) {
    files.Remove(mark);
  }
}

// Deletes the old copies of ended sessions, and marks or unmarks the others, at `now`.
class OldCopiesClearing {
 public:
  OldCopiesClearing(const FolderListing& listing, std::time_t now) : listing_(listing), now_(now) {}

  // Deletes the copy when it is old and a start-up a day before found it old already; otherwise
  // marks it found old now, or takes the mark of a copy that is no longer old away. True when it
  // is deleted.
  bool ClearIfOld(const FoundCopy& copy) {
    const CopyFiles& files = copy.files;
    const bool markThere = listing_.Has(files.mark);
    if (!IsOldCopy(copy)) {
      if (markThere) {
        TheFileOperations().Remove(files.mark);  // a later start-up starts over
      }
      return false;
    }
    const std::optional<std::time_t> foundOld =
        markThere ? OwnFileWriteTime(files.mark) : std::nullopt;
    if (!foundOld || *foundOld > now_) {
      MarkFoundOld(files.mark, markThere, now_);  // the first time; a mark of the future is none
      return false;
    }
    return *foundOld <= now_ - kDay && Delete(files);
  }

  // True when the name was deleted here.
  [[nodiscard]] bool Deleted(const fs::path& name) const {
    return deleted_.contains(name.filename().native());
  }

 private:
  // True when every moment known of the copy's last change is old.
  [[nodiscard]] bool IsOldCopy(const FoundCopy& copy) const {
    const std::optional<std::time_t> recorded =
        listing_.Has(copy.files.about) ? ReadCopyFacts(copy.files.about).lastChanged : std::nullopt;
    return IsOld(copy.written, now_) && (!recorded || IsOld(*recorded, now_));
  }

  bool Delete(const CopyFiles& files) {
    std::error_code error;
    fs::remove(files.copy, error);
    if (error) {
      return false;
    }
    for (const fs::path* beside : {&files.about, &files.mark}) {
      if (listing_.Has(*beside)) {
        fs::remove(*beside, error);
      }
    }
    for (const fs::path* name : {&files.copy, &files.about, &files.mark, &files.lock}) {
      deleted_.insert(name->filename().native());
    }
    return true;
  }

  const FolderListing& listing_;
  std::time_t now_;
  std::unordered_set<fs::path::string_type> deleted_;
};

// Lets the lock of a session go whose copies are all deleted, with its lock file.
void RemoveSessionLock(const fs::path& lockFile, SessionLock& lock) {
  if (lock.Held()) {
    lock.RemoveFileAndRelease();
    return;
  }
  std::error_code error;
  if (fs::is_symlink(fs::symlink_status(lockFile, error))) {
    fs::remove(lockFile, error);  // a link in the lock file's place is no one's lock
  }
}

// Removes, once they are as old as a copy that would be deleted, the leftovers of ended sessions
// that no copy needs: lock files (a session killed after its copies were deleted, its work
// saved), side files, marks, and temporary files of writes that a killed session left
// unfinished.
void RemoveOldLeftovers(const FolderListing& listing, const OldCopiesClearing& cleared,
                        const std::unordered_set<fs::path::string_type>& needed, std::time_t now) {
  for (const fs::path& file : listing.Paths()) {
    try {
      if (!IsLeftover(file) || needed.contains(file.filename().native()) || cleared.Deleted(file) ||
          !Older(file, now)) {
        continue;
      }
      if (file.extension() != fs::path(std::string(kLockExtension))) {
        std::error_code ignored;
        fs::remove(file, ignored);
        continue;
      }
      SessionLock held;
      if (held.Take(file, false) == LockResult::kTaken) {
        held.RemoveFileAndRelease();
      }
    } catch (const std::exception&) {
      continue;  // a name that cannot be read as ours is not ours
    }
  }
}

}  // namespace

std::string_view FolderProblem(OwnFolder found) {
  switch (found) {
    case OwnFolder::kReady: break;
    case OwnFolder::kMissing:
    case OwnFolder::kNotUsable: return "could not be made";
    case OwnFolder::kNotPrivate: return "could not be made private to you";
    case OwnFolder::kOtherOwner: return "belongs to another user";
    case OwnFolder::kShared: return "is a folder others may use too (its sticky bit is set)";
    case OwnFolder::kLinkNotPrivate:
      return "is a link to a folder that is not private to you (0700)";
  }
  return {};
}

bool IsOthersFolder(OwnFolder found) {
  return found == OwnFolder::kOtherOwner || found == OwnFolder::kShared ||
         found == OwnFolder::kLinkNotPrivate;
}

CopyFiles NewSessionFiles(const fs::path& folder, std::time_t started, unsigned long processId,
                          int attempt) {
  const std::tm calendar = UniversalTime(started);
  std::array<char, 32> stamp{};
  const std::size_t length = std::strftime(stamp.data(), stamp.size(), "%Y%m%dT%H%M%SZ", &calendar);
  std::string stem =
      std::string(kPrefix) + std::string(stamp.data(), length) + "-" + std::to_string(processId);
  if (attempt > 0) {
    stem += "-" + std::to_string(attempt);
  }
  return FilesOf(folder, stem, stem, {started, processId});
}

CopyFiles ReplacedCopyFiles(const CopyFiles& session, int number) {
  const std::string stem = SplitName(session.lock).first;
  return FilesOf(session.lock.parent_path(), stem, stem + "." + std::to_string(number),
                 {session.started, session.processId});
}

std::vector<RecoveryCopy> FindCopies(const fs::path& folder) {
  std::vector<RecoveryCopy> copies;
  for (const FoundCopy& found : CopiesAmong(FolderNames(folder))) {
    copies.push_back(CopyAt(found));
  }
  std::ranges::sort(copies, [](const RecoveryCopy& left, const RecoveryCopy& right) {
    return std::tie(left.files.started, left.lastChanged, left.files.copy) >
           std::tie(right.files.started, right.lastChanged, right.files.copy);
  });
  return copies;
}

SessionState TakeEndedSession(const CopyFiles& files, SessionLock& lock) {
  const LockResult taken = lock.Take(files.lock, false);
  if (taken == LockResult::kHeldElsewhere) {
    return SessionState::kRunning;
  }
  // A free lock, or none, is not enough: the lock file may have been removed or replaced behind
  // a running session's back. Its process tells then.
  if (MakerMayBeRunning(files.processId, files.started)) {
    lock = SessionLock();
    return SessionState::kRunning;
  }
  if (taken == LockResult::kFailed) {
    return SessionState::kUnknown;
  }
  return SessionState::kEnded;
}

bool DeleteEndedSession(const CopyFiles& files, SessionLock& lock) {
  std::error_code error;
  fs::remove(files.copy, error);
  const bool gone = !error;
  if (gone) {
    std::error_code ignored;
    fs::remove(files.about, ignored);
    fs::remove(files.mark, ignored);
    if (!SessionHasOtherCopies(files, files.copy)) {
      RemoveSessionLock(files.lock, lock);
    }
  }
  lock = SessionLock();
  return gone;
}

OldCopies RemoveOldCopies(const fs::path& folder, std::time_t now) {
  const FolderListing listing(folder);
  OldCopiesClearing clearing(listing, now);
  std::unordered_set<fs::path::string_type> needed;
  OldCopies old;
  for (const auto& [lockFile, copies] : CopiesBySession(listing)) {
    SessionLock lock;
    const bool ended = TakeEndedSession(copies.front().files, lock) == SessionState::kEnded;
    int kept = 0;
    for (const FoundCopy& copy : copies) {
      if (ended && clearing.ClearIfOld(copy)) {
        ++old.deleted;
      } else {
        ++kept;
        needed.insert({copy.files.about.filename().native(), copy.files.mark.filename().native()});
      }
    }
    if (kept == 0) {
      RemoveSessionLock(lockFile, lock);
    } else {
      needed.insert(fs::path(lockFile).filename().native());
      old.sessionsLeft += ended ? 1 : 0;
    }
  }
  RemoveOldLeftovers(listing, clearing, needed, now);
  return old;
}
