#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/session_lock.h"
#include "storage/state_folder.h"

// The recovery copies in the state folder: herd data files of sessions that had unsaved work,
// named after the session's start (in UTC) and its process ID, beside the lock file that the
// session holds for as long as it runs:
//   herd-20250314T093012Z-4242.txt     the copy of the register
//   herd-20250314T093012Z-4242.1.txt   the register as it was before a load replaced it
//   herd-20250314T093012Z-4242.1.about what a herd data file cannot hold: what replaced it, when
//                                      it last changed (a side file, deleted with its copy)
//   herd-20250314T093012Z-4242.1.old   its mark of age: an empty file whose own time is when a
//                                      start-up first found the copy old (deleted with it; any
//                                      copy may have one)
//   herd-20250314T093012Z-4242.lock    the session's lock
// A session creates and locks its lock file before its first copy exists, and removes it only
// once its copies are gone or when it ends. A lock file can be removed or replaced behind a
// session's back, so a session has ended only when its lock can be taken (or its lock file is
// gone) and no process of its ID that may be it is running.

// What keeps a state folder so found from being used, as a message says it after the folder's
// name ("belongs to another user"); empty for a folder that is ready.
std::string_view FolderProblem(OwnFolder found);

// True when the folder so found is not the user's own to use: another user's, one shared with
// others, or a link to a folder that is not private. Nothing in it is read or changed.
bool IsOthersFolder(OwnFolder found);

// The files of one copy, and of its session.
struct CopyFiles {
  std::filesystem::path copy;
  std::filesystem::path about;  // the side file, where the copy has one
  std::filesystem::path mark;   // the mark of age, where the copy has one
  std::filesystem::path lock;
  std::time_t started = 0;
  unsigned long processId = 0;
};

// The files of the register's copy of a session started at `started` by process `processId`.
// `attempt` above 0 makes another name, for when the first one is taken.
CopyFiles NewSessionFiles(const std::filesystem::path& folder, std::time_t started,
                          unsigned long processId, int attempt);

// The files of the session's copy number `number` (from 1) of a register that a load replaced.
CopyFiles ReplacedCopyFiles(const CopyFiles& session, int number);

// Whether a copy's session still runs.
enum class SessionState {
  kEnded,    // it has ended
  kRunning,  // it still holds its lock, or its process may still be running
  kUnknown,  // its lock file cannot be opened or locked, and its process has ended
};

// A copy as found in the folder.
struct RecoveryCopy {
  CopyFiles files;
  // When the register it holds last changed.
  std::optional<std::time_t> lastChanged;
  // The record count on its first line; none when that cannot be read.
  std::optional<int> members;
  // The name of the file whose load replaced the register; empty for the register's own copy.
  std::string replacedBy;
  SessionState session = SessionState::kEnded;
};

// The copies in `folder`, newest session first and, within a session, the latest changed first
// (none when the folder does not exist). Other files in the folder, links among them, are left
// out.
std::vector<RecoveryCopy> FindCopies(const std::filesystem::path& folder);

// Takes the lock of a copy's session when the session has ended (kEnded: `lock` then holds it
// while the copy is dealt with); otherwise `lock` holds nothing.
SessionState TakeEndedSession(const CopyFiles& files, SessionLock& lock);

// Deletes the copy of an ended session, its side file and mark of age, and the session's lock
// file once it has no other copy; lets `lock` go. True when the copy is gone.
bool DeleteEndedSession(const CopyFiles& files, SessionLock& lock);

// What clearing old copies did.
struct OldCopies {
  int deleted = 0;       // copies of ended sessions deleted for being old
  int sessionsLeft = 0;  // ended sessions whose copies are kept
};

// Deletes the copies of ended sessions that are old, with their side files, and the lock files,
// side files, marks and unfinished temporary copies that ended sessions left as long ago. A copy
// is old when every moment known of its last change (its side file's, its own file's) is more
// than 30 days before `now`; a moment after `now` is new, as a clock may have been set ahead. It
// is deleted only when a start-up at least a day before `now` found it old already, which its
// mark of age records: a copy found old for the first time is marked, and one no longer old loses
// its mark. So a clock that is wrong once never deletes a copy. The folder is read once.
OldCopies RemoveOldCopies(const std::filesystem::path& folder, std::time_t now);
