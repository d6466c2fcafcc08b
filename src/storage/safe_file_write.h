#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>

// Whether a file that already has the target's name may be replaced.
enum class Existing { kReplace, kKeep };

// How a move into place ended.
enum class MoveResult { kMoved, kNameTaken, kFailed };

// Closes a file that a FileHandle owned; true when the close found no error.
bool CloseFile(std::FILE* file);

struct FileCloser {
  void operator()(std::FILE* file) const { static_cast<void>(CloseFile(file)); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// What a look-up of a name found: free (nothing has it), taken (something has it, even a dangling
// link), or unknown: the look-up itself failed (a folder that cannot be searched), `error` says
// why.
enum class NameUse { kFree, kTaken, kUnknown };
struct NameLookup {
  NameUse use = NameUse::kFree;
  std::error_code error;
};

// The file system calls a safe write makes. Each reports failure instead of throwing, so that a
// test can stand in a version that fails at any one of them.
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

// The operations every safe write uses. Bound by `FileOperationsBinding`.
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

// How a safe write treats what has the target's name. A usual write (a save) follows a link to
// the file it leads to and gives the new file that file's rights. A private write (the recovery
// copies, in a folder of the program's own) never follows a link: whatever has the name, a link
// included, is replaced by a file of its own that only its owner may read or write (mode 0600
// from its creation, whatever was there; on Windows the folder's access rules decide).
enum class WriteMode { kUsual, kPrivate };

// How a safe write ended.
enum class CommitResult {
  kWritten,     // the target holds the new content, on stable storage
  kNotWritten,  // nothing was written: the target is as it was
  kNameTaken,   // the name was taken and Existing::kKeep was asked for: nothing was written
  kNotDurable,  // the target holds the new content, but it may not survive a power cut
};

// Replaces a file so that it never holds anything but its old content or the complete new one:
// the new content goes to a fresh temporary file beside the target, which takes the target's
// place only once it has been written in full and put on stable storage. The target is not
// touched before that, and once the write has been reported finished it survives a power cut.
// The temporary file's name holds the process number, so no two running writers share one; one
// left behind by a run that was killed is removed by the next write beside the same target.
class SafeFileWrite {
 public:
  // Creates the temporary file; `Opened` tells whether that was possible.
  explicit SafeFileWrite(const std::filesystem::path& target,
                         Existing existing = Existing::kReplace,
                         WriteMode mode = WriteMode::kUsual);
  SafeFileWrite(const SafeFileWrite&) = delete;
  SafeFileWrite& operator=(const SafeFileWrite&) = delete;
  SafeFileWrite(SafeFileWrite&&) = delete;
  SafeFileWrite& operator=(SafeFileWrite&&) = delete;
  // A temporary file that did not take the target's place is removed.
  ~SafeFileWrite();

  [[nodiscard]] bool Opened() const { return file_ != nullptr; }
  // Writes `content` and puts it in the target's place.
  CommitResult Commit(std::string_view content);

  // Adds bytes to the temporary file, for a content written out as it is made rather than held
  // whole; false once a write has failed (nothing more is written, and Commit() then writes
  // nothing).
  bool Append(std::string_view bytes);
  // Puts what was appended in the target's place.
  CommitResult Commit();

 private:
  void ClearAbandonedTemporaries() const;
  void CreateTemporaryBeside();
  CommitResult Replace();

  FileOperations& operations_;
  std::filesystem::path target_;
  Existing existing_;
  WriteMode mode_;
  std::filesystem::path temporary_;
  FileHandle file_;
  bool writeFailed_ = false;
  bool replaced_ = false;
};
