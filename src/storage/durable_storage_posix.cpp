#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "storage/durable_storage.h"

namespace {

// A file descriptor closed when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  Descriptor(Descriptor&&) = delete;
  Descriptor& operator=(Descriptor&&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) {
      close(fd_);
    }
  }

  [[nodiscard]] int Get() const { return fd_; }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

constexpr mode_t kNewFileMode = 0666;  // narrowed by the user's umask, as any new file is

bool SameFileAs(const struct stat& held, const char* path) {
  struct stat named {};
  return lstat(path, &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

}  // namespace

// The writer holds an exclusive lock on its file for as long as it is open: a lock that the
// system drops with the process, however the process ends.
FileHandle CreateNewFileForWriting(const std::filesystem::path& path) {
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): open takes the mode as a variadic argument
  Descriptor descriptor(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode));
  if (descriptor.Get() < 0 || flock(descriptor.Get(), LOCK_EX | LOCK_NB) != 0) {
    if (descriptor.Get() >= 0) {
      unlink(path.c_str());
    }
    return nullptr;
  }
  FileHandle file(fdopen(descriptor.Get(), "wb"));
  if (file != nullptr) {
    descriptor.Release();
  }
  return file;
}

bool RemoveIfAbandoned(const std::filesystem::path& path) {
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): open is the one way to lock by name
  const Descriptor descriptor(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat held {};
  if (descriptor.Get() < 0 || fstat(descriptor.Get(), &held) != 0 || !S_ISREG(held.st_mode) ||
      flock(descriptor.Get(), LOCK_EX | LOCK_NB) != 0) {
    return false;
  }
  // Only the very file that was found unlocked, not one that has taken its name meanwhile.
  return SameFileAs(held, path.c_str()) && unlink(path.c_str()) == 0;
}

MoveResult MoveIntoPlace(const std::filesystem::path& from, const std::filesystem::path& to,
                         Existing existing) {
  if (existing == Existing::kReplace) {
    return std::rename(from.c_str(), to.c_str()) == 0 ? MoveResult::kMoved : MoveResult::kFailed;
  }
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return MoveResult::kMoved;
  }
  if (errno == EEXIST) {
    return MoveResult::kNameTaken;
  }
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
    return MoveResult::kFailed;
  }
  // A file system without that kind of rename: a hard link, too, fails on a name in use.
  if (link(from.c_str(), to.c_str()) != 0) {
    return errno == EEXIST ? MoveResult::kNameTaken : MoveResult::kFailed;
  }
  unlink(from.c_str());
  return MoveResult::kMoved;
}

FileHandle OpenFileForReading(const std::filesystem::path& path) {
  return FileHandle(std::fopen(path.c_str(), "rb"));
}

unsigned long CurrentProcessId() {
  return static_cast<unsigned long>(getpid());
}

bool SyncFileToDevice(std::FILE& file) {
  return std::fflush(&file) == 0 && fsync(fileno(&file)) == 0;
}

bool SyncFolderToDevice(const std::filesystem::path& folder) {
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): open is the one way to get a folder's fd
  const Descriptor descriptor(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (descriptor.Get() < 0) {
    return true;  // a folder that may be written but not read; nothing more can be done
  }
  return fsync(descriptor.Get()) == 0 || errno == EINVAL || errno == ENOTSUP;
}
