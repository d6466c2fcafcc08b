#pragma once

#include <filesystem>
#include <string_view>

#include "storage/file_operations.h"
#include "storage/file_types.h"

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
