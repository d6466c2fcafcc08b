/*
 * Carries out the file operations with the standard library and the durable storage calls, and
 * keeps the one pointer that decides which operations are in use. TheFileOperations() follows that
 * pointer at each call, so a new binding takes effect at once for callers that ask again.
 */
#include "storage/file_operations.h"

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "storage/durable_storage.h"

namespace fs = std::filesystem;

namespace {

// Not owned: bound operations must outlive their binding. Null stands for the standard ones.
FileOperations* boundOperations = nullptr;

}  // namespace

bool FileOperations::MayUse(const fs::path& /*path*/) {
  return true;
}

NameLookup FileOperations::LookUp(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path, error);
  // Tested before `error`, since a missing name may set that too and would then count as unknown
  // instead of free.
  if (status.type() == fs::file_type::not_found) {
    return {NameUse::kFree, {}};  // no such file, or a part of the path that is no folder
  }
  if (error) {
    return {NameUse::kUnknown, error};
  }
  return {NameUse::kTaken, {}};
}

FileHandle FileOperations::CreateNew(const fs::path& path) {
  return CreateNewFileForWriting(path);
}

bool FileOperations::Write(std::FILE& file, std::string_view bytes) {
  // An empty view may have no data at all, which fwrite must not be given.
  return bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), &file) == bytes.size();
}

bool FileOperations::Sync(std::FILE& file) {
  return SyncFileToDevice(file);
}

bool FileOperations::Close(FileHandle file) {
  // The handle gives up the stream so that it is not closed a second time. CloseFile runs even
  // when the flush failed, and either failure makes the result false.
  std::FILE* const stream = file.release();
  const bool flushed = std::fflush(stream) == 0;
  const bool closed = CloseFile(stream);
  return flushed && closed;
}

bool FileOperations::CopyPermissions(const fs::path& from, const fs::path& to) {
  std::error_code error;
  const fs::perms permissions = fs::status(from, error).permissions();
  // Without this return, permissions that could not be read would be applied to `to`.
  if (error) {
    return false;
  }
  fs::permissions(to, permissions, fs::perm_options::replace, error);
  return !error;
}

FileHandle FileOperations::CreateNewOwnerOnly(const fs::path& path) {
  return CreateNewOwnerOnlyFile(path);
}

MoveResult FileOperations::Move(const fs::path& from, const fs::path& to, Existing existing) {
  return MoveIntoPlace(from, to, existing);
}

bool FileOperations::SyncFolder(const fs::path& folder) {
  return SyncFolderToDevice(folder);
}

void FileOperations::Remove(const fs::path& path) {
  std::error_code error;
  // A failure goes unreported. A link is removed itself, not the file it leads to.
  fs::remove(path, error);
}

FileOperations& TheFileOperations() {
  if (boundOperations == nullptr) {
    static FileOperations standard;
    return standard;
  }
  return *boundOperations;
}

FileOperationsBinding::FileOperationsBinding(FileOperations& operations)
    : previous_(boundOperations) {
  boundOperations = &operations;
}

// Bindings must end in the reverse order of their making. With A bound and then B, the end of B
// brings back A, and the end of A brings back null, unless another was bound before.
FileOperationsBinding::~FileOperationsBinding() {
  boundOperations = previous_;
}
