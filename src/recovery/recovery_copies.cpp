#include "recovery/recovery_copies.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <exception>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

#include "recovery/copy_facts.h"
#include "storage/file_access.h"
#include "storage/herd_file_text.h"
#include "storage/state_folder.h"
#include "text/number_text.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPrefix = "herd-";
constexpr std::string_view kCopyExtension = ".txt";
constexpr std::string_view kAboutExtension = ".about";
constexpr std::string_view kLockExtension = ".lock";
// How long a copy of an ended session is kept after its last change.
constexpr std::time_t kKeptFor = std::time_t{30} * 24 * 60 * 60;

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
          folder / (stem + std::string(kLockExtension)), session.started, session.processId};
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

// The files of each copy in the folder, found by their names alone.
std::vector<CopyFiles> CopyFilesIn(const fs::path& folder) {
  std::vector<CopyFiles> found;
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    try {
      std::optional<CopyFiles> files = FilesOfCopy(entry->path());
      if (files && IsPlainFile(files->copy)) {
        found.push_back(std::move(*files));
      }
    } catch (const std::exception&) {
      continue;  // a name that cannot be read as ours is not ours
    }
  }
  return found;
}

RecoveryCopy CopyAt(const CopyFiles& files) {
  CopyFacts facts = ReadCopyFacts(files.about);
  RecoveryCopy copy{files, facts.lastChanged, RecordCount(files.copy), std::move(facts.replacedBy)};
  if (!copy.lastChanged) {
    copy.lastChanged = LastWriteTime(files.copy);
  }
  SessionLock lock;
  copy.session = TakeEndedSession(files, lock);
  return copy;
}

// True when a copy of the session, other than `except`, is in its folder.
bool SessionHasOtherCopies(const CopyFiles& session, const fs::path& except) {
  std::error_code error;
  for (fs::directory_iterator entry(session.lock.parent_path(), error), end; !error && entry != end;
       entry.increment(error)) {
    const std::optional<CopyFiles> files = FilesOfCopy(entry->path());
    if (files && files->lock == session.lock && files->copy != except) {
      return true;
    }
  }
  return false;
}

bool Older(const fs::path& file, std::time_t now) {
  const std::optional<std::time_t> changed = LastWriteTime(file);
  return changed && now - *changed > kKeptFor;
}

// A file an ended session may have left behind without a copy: a temporary file of a copy's
// safe write (a session killed in the middle of one), a side file, or a lock file.
bool IsLeftover(const fs::path& file) {
  const std::string name = file.filename().string();
  if (name.starts_with("." + std::string(kPrefix))) {
    return name.ends_with(".tmp");
  }
  const auto [stem, rest] = SplitName(file);
  return ParseSessionStem(stem) && (rest.ends_with(kAboutExtension) || rest == kLockExtension);
}

// Removes, once they are as old as a copy that would be deleted, the leftovers of ended sessions
// that no copy needs: lock files (a session killed after its copies were deleted, its work
// saved), side files, and temporary files of writes that a killed session left unfinished.
void RemoveOldLeftovers(const fs::path& folder, std::time_t now) {
  std::set<fs::path> needed;
  for (const CopyFiles& files : CopyFilesIn(folder)) {
    needed.insert(files.lock);
    needed.insert(files.about);
  }
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    try {
      const fs::path& file = entry->path();
      if (!IsLeftover(file) || needed.contains(file) || !Older(file, now)) {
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
  for (const CopyFiles& files : CopyFilesIn(folder)) {
    copies.push_back(CopyAt(files));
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
    if (!SessionHasOtherCopies(files, files.copy)) {
      if (lock.Held()) {
        lock.RemoveFileAndRelease();
      } else if (fs::is_symlink(fs::symlink_status(files.lock, ignored))) {
        fs::remove(files.lock, ignored);  // a link in the lock file's place is no one's lock
      }
    }
  }
  lock = SessionLock();
  return gone;
}

OldCopies RemoveOldCopies(const fs::path& folder, std::time_t now) {
  OldCopies old;
  std::set<fs::path> sessionsLeft;
  for (const RecoveryCopy& copy : FindCopies(folder)) {
    SessionLock lock;
    if (copy.session != SessionState::kEnded ||
        TakeEndedSession(copy.files, lock) != SessionState::kEnded) {
      continue;
    }
    const bool isOld = copy.lastChanged && now - *copy.lastChanged > kKeptFor;
    if (isOld && DeleteEndedSession(copy.files, lock)) {
      ++old.deleted;
    } else {
      sessionsLeft.insert(copy.files.lock);
    }
  }
  old.sessionsLeft = static_cast<int>(sessionsLeft.size());
  RemoveOldLeftovers(folder, now);
  return old;
}
