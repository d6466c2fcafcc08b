#pragma once

#include <cstdio>
#include <filesystem>
#include <string_view>

#include "storage/file_types.h"

// The file system calls that a safe write makes, and that the readers ask before they touch a
// name. Each reports failure instead of throwing, so that a test can stand in a version that fails
// at any one of them, and a fuzz run one that keeps every file in its folder.
class FileOperations {
 public:
  FileOperations() = default;
  FileOperations(const FileOperations&) = delete;
  FileOperations& operator=(const FileOperations&) = delete;
  FileOperations(FileOperations&&) = delete;
  FileOperations& operator=(FileOperations&&) = delete;
  virtual ~FileOperations() = default;

  // Whether the program may touch a file of that name at all: every name may, except where a
  // fuzz run keeps every file in its own folder.
  virtual bool MayUse(const std::filesystem::path& path);
  // Whether something has the name, never following a link.
  virtual NameLookup LookUp(const std::filesystem::path& path);
  // Creates the file only when nothing of that name exists yet; null otherwise.
  virtual FileHandle CreateNew(const std::filesystem::path& path);
  virtual bool Write(std::FILE& file, std::string_view bytes);
  // Puts everything written so far on stable storage.
  virtual bool Sync(std::FILE& file);
  // Flushes and closes; true only when everything written has reached the file.
  virtual bool Close(FileHandle file);
  virtual bool CopyPermissions(const std::filesystem::path& from, const std::filesystem::path& to);
  // Creates the file only when nothing of that name exists yet, not even a link, for its owner
  // alone to read and write (mode 0600 from the start); null otherwise.
  virtual FileHandle CreateNewOwnerOnly(const std::filesystem::path& path);
  // Puts `from` in the place of `to` in one step; with Existing::kKeep that step fails when the
  // name `to` is in use (kNameTaken).
  virtual MoveResult Move(const std::filesystem::path& from, const std::filesystem::path& to,
                          Existing existing);
  // Puts the folder's names (a rename in it) on stable storage.
  virtual bool SyncFolder(const std::filesystem::path& folder);
  virtual void Remove(const std::filesystem::path& path);
};

// The operations every safe write and every reader uses. Bound by `FileOperationsBinding`.
FileOperations& TheFileOperations();

// Binds other file operations for as long as it lives, then restores the previous ones.
class FileOperationsBinding {
 public:
  explicit FileOperationsBinding(FileOperations& operations);
  FileOperationsBinding(const FileOperationsBinding&) = delete;
  FileOperationsBinding& operator=(const FileOperationsBinding&) = delete;
  FileOperationsBinding(FileOperationsBinding&&) = delete;
  FileOperationsBinding& operator=(FileOperationsBinding&&) = delete;
  ~FileOperationsBinding();

 private:
  FileOperations* previous_;
};
