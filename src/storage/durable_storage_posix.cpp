#include <fcntl.h>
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

 private:
  int fd_;
};

}  // namespace

FileHandle CreateNewFileForWriting(const std::filesystem::path& path) {
  return FileHandle(std::fopen(path.c_str(), "wx"));
}

FileHandle CreateNewOwnerOnlyFile(const std::filesystem::path& path) {
  constexpr mode_t kOwnerReadWrite = S_IRUSR | S_IWUSR;
  // O_EXCL refuses any name in use, a link included, so nothing is created where a link leads.
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): open takes the mode as a variadic argument
  const int descriptor = open(path.c_str(), kFlags, kOwnerReadWrite);
  if (descriptor < 0) {
    return nullptr;
  }
  // The umask may have taken rights away; the owner is to read and write it, nobody else.
  FileHandle file(fchmod(descriptor, kOwnerReadWrite) == 0 ? fdopen(descriptor, "wb") : nullptr);
  if (file == nullptr) {
    close(descriptor);
    unlink(path.c_str());
  }
  return file;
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
