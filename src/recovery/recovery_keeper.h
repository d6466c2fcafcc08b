#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "recovery/recovery_copies.h"
#include "register/counter.h"
#include "register/fileprocesses.h"
#include "register/replacement_watcher.h"
#include "storage/session_lock.h"
#include "storage/text_fingerprint.h"

// Keeps a recovery copy of the register while the dialogue runs, so that typed work survives a
// closed window, a power cut, a killed program or a load over it: a herd data file in the user's
// own state folder, written by a private safe replace (no link followed, owner only), whenever
// the register holds members that no save or load accounts for and the program is about to wait
// for input; so a prompt on the screen means the copy is on disk. A load that replaces such
// members first keeps them as a copy of their own: the register's copy is renamed for that load,
// which needs no new space; when even that fails, the load is refused. Only standard error ever
// hears of it: one line at the start when copies of ended sessions are there or old ones were
// deleted, one at the end naming the copies kept, and one, once, when a copy cannot be written
// (saying what is true of the copies there). Nothing it does stops the dialogue.
class RecoveryKeeper : public ReplacementWatcher {
 public:
  // Deletes the copies of ended sessions that are more than 30 days old and says on `err` how
  // many it deleted and whether copies of ended sessions remain.
  explicit RecoveryKeeper(std::ostream& err);
  RecoveryKeeper(const RecoveryKeeper&) = delete;
  RecoveryKeeper& operator=(const RecoveryKeeper&) = delete;
  RecoveryKeeper(RecoveryKeeper&&) = delete;
  RecoveryKeeper& operator=(RecoveryKeeper&&) = delete;
  ~RecoveryKeeper() override = default;

  // The register of this run, watched from now until Finish; both must outlive that.
  void Watch(Fileprocesses& herd, const Counter& count);
  // The program is about to wait for input: a changed register is copied first.
  void BeforeWait() noexcept;
  // A register holding unsaved members is kept as a copy of its own before a load replaces it
  // with other records; the load is refused when they cannot be kept.
  [[nodiscard]] Replacement BeforeReplacedByLoading(std::string_view fileName,
                                                    MemberView records) noexcept override;
  // The run ends: the copies stay, and are said to stay, only when they hold members that were
  // neither saved nor loaded, and only once each is known to be there; the register's own copy
  // is written again if it is not.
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
  // A copy of a register that a load replaced, as it was written.
  struct ReplacedCopy {
    CopyFiles files;
    int members = 0;
    std::string loaded;
    TextFingerprint text;
  };

  // What went wrong, as a message says it; none when nothing did.
  using Problem = std::optional<std::string>;

  [[nodiscard]] Seen Now() const;
  void NoteChange(const Seen& now);
  [[nodiscard]] std::string RegisterText() const;
  [[nodiscard]] std::optional<std::string> UnsavedText(const Seen& now) const;
  void BringCopyUpToDate();
  bool WriteCopy(std::string_view text, Seen state);
  Replacement KeepReplaced(std::string_view text, std::string_view fileName, const Seen& now);
  Problem MoveCopyAside(CopyFiles& aside);
  Problem KeepMoved(const CopyFiles& aside);
  bool KeepAtEnd(std::string_view text);
  std::vector<const ReplacedCopy*> ReplacedCopiesThere();
  void RemoveCopy();
  Problem StartSession();
  bool Failed(const std::string& why);
  Replacement Refuse(const std::string& why);
  void SayTroubleOnce(const std::string& line);
  void SayCopiesKept(int members, const std::vector<const ReplacedCopy*>& replaced) const;
  void Say(const std::string& line) const;

  std::ostream& err_;
  std::optional<std::filesystem::path> folder_;
  std::time_t started_;
  Fileprocesses* herd_ = nullptr;
  const Counter* count_ = nullptr;
  Seen looked_;
  // The register as last seen changed, and when that was seen.
  Seen changeSeen_;
  std::time_t changedAt_ = 0;
  // The state the register's own copy on disk holds; none while there is no such copy.
  std::optional<Seen> copied_;
  std::optional<CopyFiles> files_;
  std::vector<ReplacedCopy> replaced_;
  int replacedNames_ = 0;
  SessionLock lock_;
  bool troubleSaid_ = false;
};
