#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>

#include <cstdio>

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

FileHandle CreateNewOwnerOnlyFile(const std::filesystem::path& path) {
  // A new file of the user's local application data takes that folder's access rules, which
  // are the user's own; creating only a name not yet in use never follows a link.
  return CreateNewFileForWriting(path);
}

MoveResult MoveIntoPlace(const std::filesystem::path& from, const std::filesystem::path& to,
                         Existing existing) {
  // Write-through: the call returns only once the new name is on the device. Without
  // MOVEFILE_REPLACE_EXISTING the move itself fails on a name in use.
  const DWORD flags =
      MOVEFILE_WRITE_THROUGH | (existing == Existing::kReplace ? MOVEFILE_REPLACE_EXISTING : 0U);
  if (MoveFileExW(from.c_str(), to.c_str(), flags) != 0) {
    return MoveResult::kMoved;
  }
  const DWORD error = GetLastError();
  return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? MoveResult::kNameTaken
                                                                     : MoveResult::kFailed;
}

FileHandle OpenFileForReading(const std::filesystem::path& path) {
  return FileHandle(_wfopen(path.c_str(), L"rb"));
}

bool SyncFileToDevice(std::FILE& file) {
  return std::fflush(&file) == 0 && _commit(_fileno(&file)) == 0;
}

bool SyncFolderToDevice(const std::filesystem::path& /*folder*/) {
  return true;  // Windows has no folder sync; the write-through move has made the rename durable
}
