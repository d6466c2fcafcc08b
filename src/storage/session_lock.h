#pragma once

#include <filesystem>
#include <memory>

// How an attempt to take a session lock ended.
enum class LockResult {
  kTaken,          // the lock is held now
  kHeldElsewhere,  // another open of the file holds it: its session is still running
  kNoLockFile,     // nothing but a link, or nothing, has the name (when it was not to be made)
  kFailed,         // the file could not be opened or locked
};

// A lock on a file that one open of it at a time may hold (flock on Linux, LockFileEx on
// Windows), held for as long as the object lives and released by the system when the process
// ends, however it ends. So it tells a running session from an ended one, which a process ID
// cannot: IDs are reused.
class SessionLock {
 public:
  SessionLock() = default;
  SessionLock(const SessionLock&) = delete;
  SessionLock& operator=(const SessionLock&) = delete;
  SessionLock(SessionLock&& other) noexcept = default;
  SessionLock& operator=(SessionLock&& other) noexcept = default;
  // Lets the lock go; the file stays.
  ~SessionLock() = default;

  // Takes the lock on `file` without waiting, first creating the file (owner only) when
  // `create` is true. A link at the name is never followed: it is replaced by a file of its own
  // when the file is to be created, and is no lock file otherwise (kNoLockFile). A lock already
  // held by this object is let go first.
  LockResult Take(const std::filesystem::path& file, bool create);
  [[nodiscard]] bool Held() const { return handle_ != nullptr; }
  // Deletes the lock file while still holding the lock (not whatever else may have taken its
  // name since), then lets the lock go.
  void RemoveFileAndRelease();

 private:
  struct Handle;
  struct HandleCloser {
    void operator()(Handle* handle) const;
  };
  std::unique_ptr<Handle, HandleCloser> handle_;
  std::filesystem::path file_;
};
