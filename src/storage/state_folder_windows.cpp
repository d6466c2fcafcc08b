#include <sys/stat.h>
#include <windows.h>

#include <cstdlib>
#include <system_error>

#include "storage/state_folder.h"

namespace fs = std::filesystem;

// Paths come from and go to the wide-character calls, so that no name is narrowed on its way.

std::optional<fs::path> HerdStateFolder() {
  const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
  if (local == nullptr || *local == L'\0') {
    return std::nullopt;
  }
  fs::path folder(local);
  if (!folder.is_absolute()) {
    return std::nullopt;
  }
  return folder / L"herd";
}

std::string StateFolderVariables() {
  return "set LOCALAPPDATA to an absolute folder";
}

bool MakeOwnerOnlyFolder(const fs::path& folder) {
  // The user's local application data is the user's own already: its folders inherit that.
  std::error_code error;
  fs::create_directories(folder, error);
  return fs::is_directory(folder, error);
}

unsigned long CurrentProcessId() {
  return GetCurrentProcessId();
}

bool ProcessIsRunning(unsigned long id) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
  if (process == nullptr) {
    return GetLastError() == ERROR_ACCESS_DENIED;  // there, but not ours to look at
  }
  DWORD exitCode = 0;
  const bool running = GetExitCodeProcess(process, &exitCode) != 0 && exitCode == STILL_ACTIVE;
  CloseHandle(process);
  return running;
}

std::tm UniversalTime(std::time_t moment) {
  std::tm calendar{};
  if (gmtime_s(&calendar, &moment) != 0) {
    return {};
  }
  return calendar;
}

std::tm LocalTime(std::time_t moment) {
  std::tm calendar{};
  if (localtime_s(&calendar, &moment) != 0) {
    return {};
  }
  return calendar;
}

std::optional<std::time_t> LastWriteTime(const fs::path& file) {
  struct _stat64 status {};
  if (_wstat64(file.c_str(), &status) != 0) {
    return std::nullopt;
  }
  return static_cast<std::time_t>(status.st_mtime);
}
