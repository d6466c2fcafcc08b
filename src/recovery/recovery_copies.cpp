#include "recovery/recovery_copies.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <exception>
#include <string>
#include <string_view>
#include <system_error>

#include "storage/file_access.h"
#include "storage/herd_file_text.h"
#include "storage/state_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPrefix = "herd-";
constexpr std::string_view kCopyExtension = ".txt";
constexpr std::string_view kLockExtension = ".lock";
// How long a copy of an ended session is kept after its last change.
constexpr std::time_t kKeptFor = std::time_t{30} * 24 * 60 * 60;

// The number written in `digits`, which must be digits only.
std::optional<int> Digits(std::string_view digits) {
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  return value;
}

// A session's start from the stem of its file names, "herd-20250314T093012Z-4242" (perhaps
// followed by "-2"); none for a name of another form.
std::optional<std::time_t> StartOfSession(std::string_view stem) {
  constexpr std::size_t kStamp = 16;  // 20250314T093012Z
  if (!stem.starts_with(kPrefix)) {
    return std::nullopt;
  }
  stem.remove_prefix(kPrefix.size());
  if (stem.size() < kStamp + 2 || stem[8] != 'T' || stem[15] != 'Z' || stem[kStamp] != '-') {
    return std::nullopt;
  }
  std::string_view rest = stem.substr(kStamp + 1);
  const std::size_t dash = rest.find('-');
  if (!Digits(rest.substr(0, dash)) ||
      (dash != std::string_view::npos && !Digits(rest.substr(dash + 1)))) {
    return std::nullopt;
  }
  const auto year = Digits(stem.substr(0, 4));
  const auto month = Digits(stem.substr(4, 2));
  const auto day = Digits(stem.substr(6, 2));
  const auto hour = Digits(stem.substr(9, 2));
  const auto minute = Digits(stem.substr(11, 2));
  const auto second = Digits(stem.substr(13, 2));
  if (!year || !month || !day || !hour || !minute || !second) {
    return std::nullopt;
  }
  using namespace std::chrono;
  const year_month_day date{std::chrono::year{*year},
                            std::chrono::month{static_cast<unsigned>(*month)},
                            std::chrono::day{static_cast<unsigned>(*day)}};
  if (!date.ok()) {
    return std::nullopt;
  }
  const sys_seconds start = sys_days{date} + hours{*hour} + minutes{*minute} + seconds{*second};
  return system_clock::to_time_t(start);
}

// The record count on the first line of a copy; its records are not read.
std::optional<int> RecordCount(const fs::path& copy) {
  FileReading file(copy, kLargestHerdFile);
  const std::optional<int> count = ReadHerdFileCount(file.Stream());
  return file.Problem() == ReadProblem::kNone ? count : std::nullopt;
}

fs::path WithExtension(fs::path path, std::string_view extension) {
  return path.replace_extension(fs::path(std::string(extension)));
}

// The session files a copy's path names; none when it is not a copy's name.
std::optional<SessionFiles> FilesOfCopy(const fs::path& copy) {
  if (copy.extension() != fs::path(std::string(kCopyExtension))) {
    return std::nullopt;
  }
  const std::optional<std::time_t> started = StartOfSession(copy.stem().string());
  if (!started) {
    return std::nullopt;
  }
  return SessionFiles{copy, WithExtension(copy, kLockExtension), *started};
}

bool Older(const fs::path& file, std::time_t now) {
  const std::optional<std::time_t> changed = LastWriteTime(file);
  return changed && now - *changed > kKeptFor;
}

// A temporary file of a copy's safe write, left by a session killed in the middle of one.
bool IsTemporaryOfCopy(const fs::path& file) {
  const std::string name = file.filename().string();
  return name.starts_with("." + std::string(kPrefix)) && name.ends_with(".tmp");
}

// Removes, once they are as old as a copy that would be deleted, the lock files of ended sessions
// that lost their copy (a session killed after its copy was deleted, its work saved), and the
// temporary files of writes that a killed session left unfinished.
void RemoveOldLeftovers(const fs::path& folder, std::time_t now) {
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    try {
      const fs::path& lock = entry->path();
      if (IsTemporaryOfCopy(lock) && Older(lock, now)) {
        std::error_code ignored;
        fs::remove(lock, ignored);
        continue;
      }
      if (lock.extension() != fs::path(std::string(kLockExtension)) ||
          !StartOfSession(lock.stem().string()) || !Older(lock, now)) {
        continue;
      }
      std::error_code missing;
      if (fs::exists(WithExtension(lock, kCopyExtension), missing) || missing) {
        continue;
      }
      SessionLock held;
      if (held.Take(lock, false) == LockResult::kTaken) {
        held.RemoveFileAndRelease();
      }
    } catch (const std::exception&) {
      continue;  // a name that cannot be read as ours is not ours
    }
  }
}

}  // namespace

SessionFiles NewSessionFiles(const fs::path& folder, std::time_t started, unsigned long processId,
                             int attempt) {
  const std::tm calendar = UniversalTime(started);
  std::array<char, 32> stamp{};
  const std::size_t length = std::strftime(stamp.data(), stamp.size(), "%Y%m%dT%H%M%SZ", &calendar);
  std::string stem =
      std::string(kPrefix) + std::string(stamp.data(), length) + "-" + std::to_string(processId);
  if (attempt > 0) {
    stem += "-" + std::to_string(attempt);
  }
  return {folder / (stem + std::string(kCopyExtension)),
          folder / (stem + std::string(kLockExtension)), started};
}

std::vector<RecoveryCopy> FindCopies(const fs::path& folder) {
  std::vector<RecoveryCopy> copies;
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    try {
      std::error_code notRegular;
      const std::optional<SessionFiles> files = FilesOfCopy(entry->path());
      if (!files || !entry->is_regular_file(notRegular)) {
        continue;
      }
      RecoveryCopy copy{*files, LastWriteTime(files->copy), RecordCount(files->copy), false};
      SessionLock lock;
      copy.running = TakeEndedSession(copy.files, lock) == EndedSession::kRunning;
      copies.push_back(std::move(copy));
    } catch (const std::exception&) {
      continue;  // a name that cannot be read as ours is not ours
    }
  }
  std::ranges::sort(copies, [](const RecoveryCopy& left, const RecoveryCopy& right) {
    if (left.files.started != right.files.started) {
      return left.files.started > right.files.started;
    }
    return left.files.copy > right.files.copy;
  });
  return copies;
}

EndedSession TakeEndedSession(const SessionFiles& files, SessionLock& lock) {
  switch (lock.Take(files.lock, false)) {
    case LockResult::kTaken:
    case LockResult::kNoLockFile: return EndedSession::kEnded;
    case LockResult::kHeldElsewhere: return EndedSession::kRunning;
    case LockResult::kFailed: break;
  }
  return EndedSession::kUnknown;
}

bool DeleteEndedSession(const SessionFiles& files, SessionLock& lock) {
  std::error_code error;
  fs::remove(files.copy, error);
  const bool gone = !error;
  if (gone && lock.Held()) {
    lock.RemoveFileAndRelease();
  }
  lock = SessionLock();
  return gone;
}

int RemoveOldCopies(const fs::path& folder, std::time_t now) {
  int endedLeft = 0;
  for (const RecoveryCopy& copy : FindCopies(folder)) {
    SessionLock lock;
    if (copy.running || TakeEndedSession(copy.files, lock) != EndedSession::kEnded) {
      continue;
    }
    const bool old = copy.lastChanged && now - *copy.lastChanged > kKeptFor;
    if (!old || !DeleteEndedSession(copy.files, lock)) {
      ++endedLeft;
    }
  }
  RemoveOldLeftovers(folder, now);
  return endedLeft;
}
