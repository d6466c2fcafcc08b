#pragma once

#include <cstdio>
#include <memory>
#include <system_error>

// What the file system calls of this floor take and give: a file open for the program's use,
// whether a name in use may be replaced, how a move into place ended, and what a look-up of a name
// found. The calls themselves, the safe write and the readers all speak of them.

// Closes a file that a FileHandle owned; true when the close found no error.
bool CloseFile(std::FILE* file);

// Closes the file a FileHandle owns when the handle goes.
struct FileCloser {
  void operator()(std::FILE* file) const { static_cast<void>(CloseFile(file)); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Whether a file that already has the target's name may be replaced.
enum class Existing { kReplace, kKeep };

// How a move into place ended.
enum class MoveResult { kMoved, kNameTaken, kFailed };

// What a look-up of a name found: free (nothing has it), taken (something has it, even a dangling
// link), or unknown: the look-up itself failed (a folder that cannot be searched), `error` says
// why.
enum class NameUse { kFree, kTaken, kUnknown };
struct NameLookup {
  NameUse use = NameUse::kFree;
  std::error_code error;
};
