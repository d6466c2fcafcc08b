#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <system_error>

#include "storage/state_folder.h"

namespace fs = std::filesystem;

namespace {

// The variable's value as an absolute path; none when it is unset, empty or relative.
std::optional<fs::path> AbsoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): read before any thread
  if (value == nullptr || *value == '\0') {
    return std::nullopt;
  }
  fs::path path(value);
  if (!path.is_absolute()) {
    return std::nullopt;
  }
  return path;
}

// When the system started, as the clock tells it now; none when that cannot be read.
std::optional<std::time_t> BootTime() {
  std::ifstream system("/proc/stat");
  std::string key;
  while (system >> key) {
    if (key == "btime") {
      std::time_t boot = 0;
      return system >> boot ? std::optional<std::time_t>(boot) : std::nullopt;
    }
    system.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  }
  return std::nullopt;
}

// When the process started; none when that cannot be read.
std::optional<std::time_t> StartOfProcess(pid_t process) {
  std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The fields after the program's name, which is in parentheses and may hold anything: the
  // state is the third field of the line, and the start, in clock ticks after boot, the 22nd.
  const std::size_t nameEnd = line.rfind(')');
  if (nameEnd == std::string::npos) {
    return std::nullopt;
  }
  std::istringstream fields(line.substr(nameEnd + 1));
  constexpr int kStateField = 3;
  constexpr int kStartField = 22;
  std::string skipped;
  for (int field = kStateField; field < kStartField; ++field) {
    fields >> skipped;
  }
  unsigned long long ticks = 0;
  const long ticksPerSecond = sysconf(_SC_CLK_TCK);
  const std::optional<std::time_t> boot = BootTime();
  if (!(fields >> ticks) || ticksPerSecond <= 0 || !boot) {
    return std::nullopt;
  }
  return *boot + static_cast<std::time_t>(ticks / static_cast<unsigned long long>(ticksPerSecond));
}

constexpr mode_t kOthersRights = S_IRWXG | S_IRWXO;

// Makes each missing folder of the path, for its owner alone; false when one cannot be made.
bool MakeFolders(const fs::path& folder) {
  fs::path made;
  for (const fs::path& part : folder) {
    made /= part;
    if (mkdir(made.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
      return false;
    }
  }
  return true;
}

// What a link in the folder's place leads to: used only when it is a folder of the user's that
// no one else may use already, as nothing is changed through a link.
OwnFolder FolderBehindLink(const fs::path& link) {
  struct stat target {};
  if (stat(link.c_str(), &target) != 0 || !S_ISDIR(target.st_mode)) {
    return OwnFolder::kNotUsable;
  }
  if (target.st_uid != geteuid()) {
    return OwnFolder::kOtherOwner;
  }
  return (target.st_mode & kOthersRights) == 0 ? OwnFolder::kReady : OwnFolder::kLinkNotPrivate;
}

// Narrows the folder that `named` describes to its owner's rights, through a descriptor of that
// very folder (never a link, nor whatever took its name since); false when that cannot be done.
bool NarrowToOwner(const fs::path& folder, const struct stat& named) {
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): open is the one way to get a folder's fd
  const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (descriptor < 0) {
    return false;
  }
  struct stat opened {};
  const bool same = fstat(descriptor, &opened) == 0 && opened.st_dev == named.st_dev &&
                    opened.st_ino == named.st_ino && opened.st_uid == geteuid() &&
                    (opened.st_mode & S_ISVTX) == 0;
  const bool narrowed = same && fchmod(descriptor, S_IRWXU) == 0;
  close(descriptor);
  return narrowed;
}

}  // namespace

std::optional<fs::path> HerdStateFolder() {
  if (const auto state = AbsoluteFromEnvironment("XDG_STATE_HOME")) {
    return *state / "herd";
  }
  if (const auto home = AbsoluteFromEnvironment("HOME")) {
    return *home / ".local" / "state" / "herd";
  }
  return std::nullopt;
}

std::string StateFolderVariables() {
  return "set XDG_STATE_HOME or HOME to an absolute folder";
}

OwnFolder PrepareOwnFolder(const fs::path& folder, bool create) {
  if (create && !MakeFolders(folder)) {
    return OwnFolder::kNotUsable;
  }
  struct stat named {};
  if (lstat(folder.c_str(), &named) != 0) {
    return errno == ENOENT && !create ? OwnFolder::kMissing : OwnFolder::kNotUsable;
  }
  if (S_ISLNK(named.st_mode)) {
    return FolderBehindLink(folder);
  }
  if (!S_ISDIR(named.st_mode)) {
    return OwnFolder::kNotUsable;
  }
  if (named.st_uid != geteuid()) {
    return OwnFolder::kOtherOwner;
  }
  if ((named.st_mode & kOthersRights) == 0) {
    return OwnFolder::kReady;
  }
  if ((named.st_mode & S_ISVTX) != 0) {
    return OwnFolder::kShared;
  }
  return NarrowToOwner(folder, named) ? OwnFolder::kReady : OwnFolder::kNotPrivate;
}

unsigned long CurrentProcessId() {
  return static_cast<unsigned long>(getpid());
}

bool ProcessIsRunning(unsigned long id) {
  const auto process = static_cast<pid_t>(id);
  if (process <= 0 || static_cast<unsigned long>(process) != id) {
    return false;
  }
  // Permission to signal it is not needed to learn that it is there.
  return kill(process, 0) == 0 || errno == EPERM;
}

std::optional<std::time_t> ProcessStart(unsigned long id) {
  const auto process = static_cast<pid_t>(id);
  if (process <= 0 || static_cast<unsigned long>(process) != id) {
    return std::nullopt;
  }
  return StartOfProcess(process);
}

std::tm UniversalTime(std::time_t moment) {
  std::tm calendar{};
  if (gmtime_r(&moment, &calendar) == nullptr) {
    return {};
  }
  return calendar;
}

std::optional<std::tm> LocalTime(std::time_t moment) {
  std::tm calendar{};
  if (localtime_r(&moment, &calendar) == nullptr) {
    return std::nullopt;
  }
  return calendar;
}

std::optional<std::time_t> LastWriteTime(const fs::path& file) {
  struct stat status {};
  if (stat(file.c_str(), &status) != 0) {
    return std::nullopt;
  }
  return status.st_mtime;
}

std::optional<std::time_t> OwnFileWriteTime(const fs::path& file) {
  struct stat status {};
  if (lstat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return std::nullopt;
  }
  return status.st_mtime;
}
