#include <windows.h>

#include <utility>

#include "storage/session_lock.h"

struct SessionLock::Handle {
  HANDLE file;
};

void SessionLock::HandleCloser::operator()(Handle* handle) const {
  CloseHandle(handle->file);  // closing the file lets its lock go
  delete handle;              // NOLINT(cppcoreguidelines-owning-memory): the closer owns it
}

LockResult SessionLock::Take(const std::filesystem::path& file, bool create) {
  handle_.reset();
  // Shared for deleting as well, so that the session that ends can remove the file it holds. A
  // link is opened itself, never followed, so that nothing is created where it leads.
  HANDLE opened = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              create ? OPEN_ALWAYS : OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (opened == INVALID_HANDLE_VALUE) {
    const DWORD why = GetLastError();
    return why == ERROR_FILE_NOT_FOUND || why == ERROR_PATH_NOT_FOUND ? LockResult::kNoLockFile
                                                                      : LockResult::kFailed;
  }
  std::unique_ptr<Handle, HandleCloser> held(new Handle{opened});
  OVERLAPPED start{};
  if (LockFileEx(opened, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &start) ==
      0) {
    return GetLastError() == ERROR_LOCK_VIOLATION ? LockResult::kHeldElsewhere
                                                  : LockResult::kFailed;
  }
  handle_ = std::move(held);
  file_ = file;
  return LockResult::kTaken;
}

void SessionLock::RemoveFileAndRelease() {
  if (handle_ != nullptr) {
    // Opened with delete sharing, the file goes once the handle below is closed.
    DeleteFileW(file_.c_str());
    handle_.reset();
  }
}
