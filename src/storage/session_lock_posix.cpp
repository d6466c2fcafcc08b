#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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
  // A link is never followed, so that nothing is created or locked where it leads.
  const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0);
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): open takes the mode as a variadic argument
  int descriptor = open(file.c_str(), flags, S_IRUSR | S_IWUSR);
  if (descriptor < 0 && create && errno == ELOOP) {
    // A link at the name of a lock file to be made is replaced by a file of its own.
    unlink(file.c_str());
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): as above
    descriptor = open(file.c_str(), flags, S_IRUSR | S_IWUSR);
  }
  if (descriptor < 0) {
    // A link is not a lock file, whatever it leads to.
    return errno == ENOENT || errno == ELOOP ? LockResult::kNoLockFile : LockResult::kFailed;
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
  if (handle_ == nullptr) {
    return;
  }
  // Only the file that is locked: whatever else has taken its name since is left alone.
  struct stat locked {};
  struct stat named {};
  if (fstat(handle_->descriptor, &locked) == 0 && lstat(file_.c_str(), &named) == 0 &&
      locked.st_dev == named.st_dev && locked.st_ino == named.st_ino) {
    unlink(file_.c_str());
  }
  handle_.reset();
}
