#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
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

bool MakeOwnerOnlyFolder(const fs::path& folder) {
  fs::path made;
  for (const fs::path& part : folder) {
    made /= part;
    if (mkdir(made.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
      return false;
    }
  }
  std::error_code error;
  return fs::is_directory(folder, error);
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
