#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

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

bool MoveIntoPlace(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code error;
  std::filesystem::rename(from, to, error);
  return !error;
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
