#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "storage/session_lock.h"

// The recovery copies in the state folder: one herd data file per session that had unsaved work,
// named after the session's start (in UTC) and its process ID, beside the lock file that the
// session holds for as long as it runs:
//   herd-20250314T093012Z-4242.txt    the copy
//   herd-20250314T093012Z-4242.lock   the session's lock
// A session creates and locks its lock file before its copy exists, and removes the lock file
// only after its copy is gone or when it ends: so a copy whose lock can be taken, or that has no
// lock file, belongs to a session that has ended.

// One session's files.
struct SessionFiles {
  std::filesystem::path copy;
  std::filesystem::path lock;
  std::time_t started = 0;
};

// The files of a session started at `started` by process `processId`. `attempt` above 0 makes
// another name, for when the first one is taken.
SessionFiles NewSessionFiles(const std::filesystem::path& folder, std::time_t started,
                             unsigned long processId, int attempt);

// A copy as found in the folder.
struct RecoveryCopy {
  SessionFiles files;
  std::optional<std::time_t> lastChanged;
  // The record count on its first line; none when that cannot be read.
  std::optional<int> members;
  bool running = false;
};

// The copies in `folder`, newest session first (none when the folder does not exist). Other
// files in the folder are left out.
std::vector<RecoveryCopy> FindCopies(const std::filesystem::path& folder);

// How taking an ended session's lock went.
enum class EndedSession {
  kEnded,    // the session has ended; `lock` holds its lock while its files are dealt with
  kRunning,  // the session still holds its lock
  kUnknown,  // the lock file could not be opened or locked: nothing is known
};
EndedSession TakeEndedSession(const SessionFiles& files, SessionLock& lock);

// Deletes an ended session's copy, then its lock file, and lets `lock` go; true when the copy is
// gone.
bool DeleteEndedSession(const SessionFiles& files, SessionLock& lock);

// Deletes the copies of ended sessions that last changed more than 30 days before `now`, and the
// lock files and unfinished temporary copies that ended sessions left as long ago. Returns how
// many copies of ended sessions remain.
int RemoveOldCopies(const std::filesystem::path& folder, std::time_t now);
