#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "recovery/recovery_copies.h"
#include "register/counter.h"
#include "register/fileprocesses.h"
#include "storage/session_lock.h"

// Keeps a recovery copy of the register while the dialogue runs, so that typed work survives a
// closed window, a power cut or a killed program: a herd data file in the user's state folder,
// written through the same safe replace as a save, whenever the register holds members that no
// save or load accounts for and the program is about to wait for input; so a prompt on the screen
// means the copy is on disk. Only standard error ever hears of it: one line at the start when
// copies of ended sessions are there, one at the end when a copy is kept, and one, once, when a
// copy cannot be written. Nothing it does stops the dialogue.
class RecoveryKeeper {
 public:
  // Deletes the copies of ended sessions that are more than 30 days old and says on `err` when
  // copies of ended sessions remain.
  explicit RecoveryKeeper(std::ostream& err);
  RecoveryKeeper(const RecoveryKeeper&) = delete;
  RecoveryKeeper& operator=(const RecoveryKeeper&) = delete;
  RecoveryKeeper(RecoveryKeeper&&) = delete;
  RecoveryKeeper& operator=(RecoveryKeeper&&) = delete;
  ~RecoveryKeeper() = default;

  // The register of this run, watched from now until Finish; both must outlive that.
  void Watch(const Fileprocesses& herd, const Counter& count);
  // The program is about to wait for input: a changed register is copied first.
  void BeforeWait() noexcept;
  // The run ends: the copy stays, and is said to stay, only when the register holds members
  // that were neither saved nor loaded; otherwise it is deleted.
  void Finish() noexcept;

 private:
  // What the register looked like: the revision of its slots, its count, and whether a save or
  // load accounts for it.
  struct Seen {
    std::uint64_t revision = 0;
    int count = 0;
    bool saved = false;
    bool operator==(const Seen&) const = default;
  };

  [[nodiscard]] Seen Now() const;
  [[nodiscard]] std::string RegisterText() const;
  void BringCopyUpToDate();
  bool WriteCopy(std::string_view text, Seen state);
  void RemoveCopy();
  bool StartSession();
  bool Failed(const std::string& why);
  void SayCopyKept() const;
  void Say(const std::string& line) const;

  std::ostream& err_;
  std::optional<std::filesystem::path> folder_;
  std::time_t started_;
  const Fileprocesses* herd_ = nullptr;
  const Counter* count_ = nullptr;
  Seen looked_;
  // The state the copy on disk holds; none while there is no copy.
  std::optional<Seen> copied_;
  std::optional<SessionFiles> files_;
  SessionLock lock_;
  bool failureSaid_ = false;
};
