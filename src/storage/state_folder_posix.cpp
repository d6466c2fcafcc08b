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
  if (create) {
    fs::path made;
    for (const fs::path& part : folder) {
      made /= part;
      if (mkdir(made.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
        return OwnFolder::kNotUsable;
      }
    }
  }
  struct stat status {};
  if (stat(folder.c_str(), &status) != 0) {
    return errno == ENOENT && !create ? OwnFolder::kMissing : OwnFolder::kNotUsable;
  }
  if (!S_ISDIR(status.st_mode)) {
    return OwnFolder::kNotUsable;
  }
  if (status.st_uid != geteuid()) {
    return OwnFolder::kOtherOwner;
  }
  const bool wider = (status.st_mode & (S_IRWXG | S_IRWXO)) != 0;
  return wider && chmod(folder.c_str(), S_IRWXU) != 0 ? OwnFolder::kNotPrivate : OwnFolder::kReady;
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

std::tm LocalTime(std::time_t moment) {
  std::tm calendar{};
  if (localtime_r(&moment, &calendar) == nullptr) {
    return {};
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
