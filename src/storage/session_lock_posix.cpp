#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "storage/session_lock.h"

struct SessionLock::Handle {
  int descriptor;
};

void SessionLock::HandleCloser::operator()(Handle* handle) const {
  close(handle->descriptor);  // closing the file lets its lock go
  delete handle;              // NOLINT(cppcoreguidelines-owning-memory): the closer owns it
}

LockResult SessionLock::Take(const std::filesystem::path& file, bool create) {
  handle_.reset();
  const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0);
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): open takes the mode as a variadic argument
  const int descriptor = open(file.c_str(), flags, S_IRUSR | S_IWUSR);
  if (descriptor < 0) {
    return errno == ENOENT ? LockResult::kNoLockFile : LockResult::kFailed;
  }
  std::unique_ptr<Handle, HandleCloser> opened(new Handle{descriptor});
  while (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EINTR) {
      return errno == EWOULDBLOCK ? LockResult::kHeldElsewhere : LockResult::kFailed;
    }
  }
  handle_ = std::move(opened);
  file_ = file;
  return LockResult::kTaken;
}

void SessionLock::RemoveFileAndRelease() {
  if (handle_ != nullptr) {
    unlink(file_.c_str());
    handle_.reset();
  }
}
