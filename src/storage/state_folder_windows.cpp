#include <sys/stat.h>
#include <windows.h>
// After windows.h, which they need.
#include <aclapi.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <system_error>
#include <vector>

#include "storage/state_folder.h"

namespace fs = std::filesystem;

// Paths come from and go to the wide-character calls, so that no name is narrowed on its way.

namespace {

struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

struct LocalMemoryFreer {
  void operator()(void* memory) const { LocalFree(memory); }
};

// The user this process runs as; empty when that cannot be read.
std::vector<std::uint8_t> CurrentUser() {
  HANDLE opened = nullptr;
  if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &opened) == 0) {
    return {};
  }
  const Handle token(opened);
  DWORD size = 0;
  GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
  std::vector<std::uint8_t> user(size);
  if (size == 0 || GetTokenInformation(token.get(), TokenUser, user.data(), size, &size) == 0) {
    return {};
  }
  return user;
}

// True unless the folder (a link followed) is known to belong to someone other than this user or
// the machine's administrators.
bool BelongsToUser(const fs::path& folder) {
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetNamedSecurityInfoW(folder.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner,
                            nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS) {
    return true;  // a file system that keeps no owners
  }
  const std::unique_ptr<void, LocalMemoryFreer> held(descriptor);
  const std::vector<std::uint8_t> user = CurrentUser();
  if (owner == nullptr || user.empty()) {
    return true;
  }
  const auto* token = reinterpret_cast<const TOKEN_USER*>(user.data());  // NOLINT: its layout
  return EqualSid(owner, token->User.Sid) != 0 ||
         IsWellKnownSid(owner, WinBuiltinAdministratorsSid) != 0;
}

// A moment as the system's file times count it (100 ns since 1601) in seconds since 1970.
std::time_t UnixTime(const FILETIME& moment) {
  constexpr std::uint64_t kTicksPerSecond = 10000000;
  constexpr std::uint64_t kTicksBefore1970 = 116444736000000000;
  const std::uint64_t ticks =
      (static_cast<std::uint64_t>(moment.dwHighDateTime) << 32U) | moment.dwLowDateTime;
  return static_cast<std::time_t>((ticks - kTicksBefore1970) / kTicksPerSecond);
}

bool StillActive(HANDLE process) {
  DWORD exitCode = 0;
  return GetExitCodeProcess(process, &exitCode) != 0 && exitCode == STILL_ACTIVE;
}

}  // namespace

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

OwnFolder PrepareOwnFolder(const fs::path& folder, bool create) {
  // The user's local application data is the user's own already: its folders inherit that.
  std::error_code error;
  if (create) {
    fs::create_directories(folder, error);
  }
  const fs::file_status status = fs::status(folder, error);
  if (status.type() == fs::file_type::not_found && !create) {
    return OwnFolder::kMissing;
  }
  if (!fs::is_directory(status)) {
    return OwnFolder::kNotUsable;
  }
  return BelongsToUser(folder) ? OwnFolder::kReady : OwnFolder::kOtherOwner;
}

unsigned long CurrentProcessId() {
  return GetCurrentProcessId();
}

bool ProcessIsRunning(unsigned long id) {
  const Handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
  if (process == nullptr) {
    return GetLastError() == ERROR_ACCESS_DENIED;  // there, but not ours to look at
  }
  return StillActive(process.get());
}

std::optional<std::time_t> ProcessStart(unsigned long id) {
  const Handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
  FILETIME created{};
  FILETIME exited{};
  FILETIME kernel{};
  FILETIME user{};
  if (process == nullptr ||
      GetProcessTimes(process.get(), &created, &exited, &kernel, &user) == 0) {
    return std::nullopt;
  }
  return UnixTime(created);
}

std::tm UniversalTime(std::time_t moment) {
  std::tm calendar{};
  if (gmtime_s(&calendar, &moment) != 0) {
    return {};
  }
  return calendar;
}

std::optional<std::tm> LocalTime(std::time_t moment) {
  std::tm calendar{};
  if (localtime_s(&calendar, &moment) != 0) {
    return std::nullopt;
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

std::optional<std::time_t> OwnFileWriteTime(const fs::path& file) {
  // A link (a reparse point) is not followed.
  const DWORD attributes = GetFileAttributesW(file.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES ||
      (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
    return std::nullopt;
  }
  return LastWriteTime(file);
}
