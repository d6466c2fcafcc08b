#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>

#include "storage/durable_storage.h"

// Paths go to the wide-character calls, so that no name is narrowed on its way to the file system.

FileHandle CreateNewFileForWriting(const std::filesystem::path& path) {
  // The C library's fopen here knows no exclusive mode, so the file is created at the lower level.
  int descriptor = -1;
  const int flags = _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT;
  if (_wsopen_s(&descriptor, path.c_str(), flags, _SH_DENYNO, _S_IREAD | _S_IWRITE) != 0) {
    return nullptr;
  }
  FileHandle file(_fdopen(descriptor, "wb"));
  if (file == nullptr) {
    _close(descriptor);
  }
  return file;
}

bool MoveIntoPlace(const std::filesystem::path& from, const std::filesystem::path& to) {
  // Write-through: the call returns only once the new name is on the device.
  return MoveFileExW(from.c_str(), to.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool SyncFileToDevice(std::FILE& file) {
  return std::fflush(&file) == 0 && _commit(_fileno(&file)) == 0;
}

bool SyncFolderToDevice(const std::filesystem::path& /*folder*/) {
  return true;  // Windows has no folder sync; the write-through move has made the rename durable
}
