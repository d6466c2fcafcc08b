#include "recovery/recovery_keeper.h"

#include <exception>
#include <ostream>
#include <string>
#include <system_error>
#include <utility>

#include "command/command_files.h"
#include "recovery/copy_facts.h"
#include "recovery/recovery_copies.h"
#include "storage/file_access.h"
#include "storage/file_operations.h"
#include "storage/herd_file_text.h"
#include "storage/safe_file_write.h"
#include "storage/state_folder.h"
#include "storage/text_fingerprint.h"
#include "text/safe_text.h"

namespace fs = std::filesystem;

namespace {

// Names tried for a session's files before giving up; another name is needed only when a session
// of the same second and process ID left its files behind.
constexpr int kNameTries = 100;

// Writes a file of the keeper's own: no link followed, for its owner alone.
CommitResult WritePrivately(const fs::path& file, std::string_view content) {
  SafeFileWrite write(file, Existing::kReplace, WriteMode::kPrivate);
  return write.Commit(content);
}

// True when the file holds the content, though perhaps not yet on stable storage.
bool Holds(CommitResult result) {
  return result == CommitResult::kWritten || result == CommitResult::kNotDurable;
}

std::string Members(int members) {
  return std::to_string(members) + (members == 1 ? " member" : " members");
}

std::string Copies(int copies, std::string_view what) {
  return std::to_string(copies) + (copies == 1 ? " recovery copy " : " recovery copies ") +
         std::string(what) + (copies == 1 ? " was" : " were");
}

// What the start-up line says; empty when there is nothing to say.
std::string StartUpLine(const OldCopies& old) {
  std::string line;
  if (old.sessionsLeft > 0) {
    line = "unsaved work of " +
           (old.sessionsLeft == 1 ? std::string("an earlier session")
                                  : std::to_string(old.sessionsLeft) + " earlier sessions") +
           " is kept; `herd recover` lists it";
  }
  if (old.deleted > 0) {
    line += (line.empty() ? "" : "; ") + Copies(old.deleted, "last changed over 30 days ago") +
            " deleted";
  }
  return line.empty() ? line : "herd: " + line + "\n";
}

}  // namespace

RecoveryKeeper::RecoveryKeeper(std::ostream& err)
    : err_(err), folder_(HerdStateFolder()), started_(std::time(nullptr)) {
  // A folder that is missing holds nothing old; one that is not the user's is not looked into.
  if (!folder_ || PrepareOwnFolder(*folder_, false) != OwnFolder::kReady) {
    return;
  }
  try {
    const std::string line = StartUpLine(RemoveOldCopies(*folder_, started_));
    if (!line.empty()) {
      Say(line);
    }
  } catch (const std::exception&) {
    // Old copies that cannot be looked at are left for `herd recover` to show.
  }
}

void RecoveryKeeper::Watch(Fileprocesses& herd, const Counter& count) {
  herd_ = &herd;
  count_ = &count;
  looked_ = Now();
  changeSeen_ = looked_;
  herd.SetReplacementWatcher(this);
}

void RecoveryKeeper::BeforeWait() noexcept {
  if (herd_ == nullptr) {
    return;
  }
  const Seen now = Now();
  if (now == looked_) {
    return;
  }
  looked_ = now;
  try {
    NoteChange(now);
    BringCopyUpToDate();
  } catch (const std::exception&) {
    Failed("the copy could not be made");
  }
}

Replacement RecoveryKeeper::BeforeReplacedByLoading(std::string_view fileName,
                                                    MemberView records) noexcept {
  if (herd_ == nullptr) {
    return Replacement::kMayGoOn;
  }
  try {
    const Seen now = Now();
    NoteChange(now);
    const std::optional<std::string> text = UnsavedText(now);
    // A file that holds just what the register holds replaces nothing.
    if (!text || *text == HerdFileText(records)) {
      return Replacement::kMayGoOn;
    }
    return KeepReplaced(*text, fileName, now);
  } catch (const std::exception&) {
    return Refuse("the copy could not be made");
  }
}

void RecoveryKeeper::Finish() noexcept {
  if (herd_ == nullptr) {
    return;
  }
  try {
    looked_ = Now();
    NoteChange(looked_);
    const std::optional<std::string> text = UnsavedText(looked_);
    int members = 0;
    if (!text) {
      RemoveCopy();
    } else if (KeepAtEnd(*text)) {
      members = looked_.count;
    }
    SayCopiesKept(members, ReplacedCopiesThere());
  } catch (const std::exception&) {
    Failed("the copy could not be made");
  }
  // Once the lock file is gone, the copies left behind belong to an ended session.
  lock_.RemoveFileAndRelease();
  herd_->SetReplacementWatcher(nullptr);
  herd_ = nullptr;
  count_ = nullptr;
}

RecoveryKeeper::Seen RecoveryKeeper::Now() const {
  return {herd_->Revision(), count_->GetCounter(), herd_->UnchangedSinceSaved(*count_)};
}

// Remembers when the register was first seen as it is now.
void RecoveryKeeper::NoteChange(const Seen& now) {
  if (now.revision != changeSeen_.revision || now.count != changeSeen_.count) {
    changeSeen_ = now;
    changedAt_ = std::time(nullptr);
  }
}

std::string RecoveryKeeper::RegisterText() const {
  return HerdFileText(herd_->Members(*count_));
}

// The register as a herd data file when it holds members that no save or load accounts for;
// none when it is empty or holds what was last saved or loaded (perhaps changed and changed back).
std::optional<std::string> RecoveryKeeper::UnsavedText(const Seen& now) const {
  if (now.count <= 0 || now.saved) {
    return std::nullopt;
  }
  std::string text = RegisterText();
  if (herd_->EqualsLastSaved(*count_, text)) {
    return std::nullopt;
  }
  return text;
}

void RecoveryKeeper::BringCopyUpToDate() {
  if (const std::optional<std::string> text = UnsavedText(looked_)) {
    WriteCopy(*text, looked_);
  } else {
    RemoveCopy();
  }
}

bool RecoveryKeeper::WriteCopy(std::string_view text, Seen state) {
  if (const Problem problem = StartSession()) {
    return Failed(*problem);
  }
  if (!Holds(WritePrivately(files_->copy, text))) {
    return Failed(Shown(files_->copy) + " could not be written");
  }
  copied_ = state;
  return true;
}

// The register's own copy becomes the load's copy by a rename, which needs no new space: written
// first only when it may not hold the register as it is. The side file comes after, and when it
// cannot be written, only what it tells is lost. The load is refused when the members can be kept
// nowhere, or not on stable storage.
Replacement RecoveryKeeper::KeepReplaced(std::string_view text, std::string_view fileName,
                                         const Seen& now) {
  if (const Problem problem = StartSession()) {
    return Refuse(*problem);
  }
  if (copied_ != now || !PlainFileHolds(files_->copy, TextFingerprint(text))) {
    const CommitResult written = WritePrivately(files_->copy, text);
    if (Holds(written)) {
      copied_ = now;
    }
    if (written != CommitResult::kWritten) {
      return Refuse(Shown(files_->copy) + " could not be written" +
                    (Holds(written) ? " to the disk" : ""));
    }
  }
  CopyFiles aside;
  if (const Problem problem = MoveCopyAside(aside)) {
    return Refuse(*problem);
  }
  copied_.reset();
  replaced_.push_back({aside, now.count, std::string(fileName), TextFingerprint(text)});
  const CopyFacts facts{std::string(fileName), changedAt_};
  if (!Holds(WritePrivately(aside.about, CopyFactsText(facts)))) {
    SayTroubleOnce("herd: " + Shown(aside.about) +
                   " could not be written, so `herd recover` lists " + Shown(aside.copy) +
                   " without the name of the file loaded over it\n");
  }
  return Replacement::kMayGoOn;
}

// Renames the register's own copy to the first free name of a copy of a replaced register (one
// may be left by an earlier session), never over anything that has that name.
RecoveryKeeper::Problem RecoveryKeeper::MoveCopyAside(CopyFiles& aside) {
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    aside = ReplacedCopyFiles(*files_, ++replacedNames_);
    NameLookup lookup = LookUpName(aside.copy);
    if (lookup.use == NameUse::kFree) {
      lookup = LookUpName(aside.about);
    }
    if (lookup.use == NameUse::kUnknown) {
      return Shown(*folder_) + " cannot be searched: " + lookup.error.message();
    }
    if (lookup.use == NameUse::kTaken) {
      continue;
    }
    switch (TheFileOperations().Move(files_->copy, aside.copy, Existing::kKeep)) {
      case MoveResult::kMoved: return KeepMoved(aside);
      case MoveResult::kNameTaken: continue;  // taken since it was looked up
      case MoveResult::kFailed: return Shown(files_->copy) + " could not be renamed";
    }
  }
  return "no free name for a copy was found in " + Shown(*folder_);
}

// Puts the rename on stable storage; when that fails, it is undone, as the copy might then be
// found under neither name.
RecoveryKeeper::Problem RecoveryKeeper::KeepMoved(const CopyFiles& aside) {
  FileOperations& operations = TheFileOperations();
  if (operations.SyncFolder(*folder_)) {
    return std::nullopt;
  }
  operations.Move(aside.copy, files_->copy, Existing::kKeep);
  return "the rename of " + Shown(files_->copy) + " could not be written to the disk";
}

// True when the register's own copy is there and holds `text`, written again if need be.
bool RecoveryKeeper::KeepAtEnd(std::string_view text) {
  if (copied_ == looked_ && PlainFileHolds(files_->copy, TextFingerprint(text))) {
    return true;
  }
  return WriteCopy(text, looked_);
}

// The copies of replaced registers that are still there as written; each that is not is said
// to be lost.
std::vector<const RecoveryKeeper::ReplacedCopy*> RecoveryKeeper::ReplacedCopiesThere() {
  std::vector<const ReplacedCopy*> there;
  for (const ReplacedCopy& copy : replaced_) {
    if (PlainFileHolds(copy.files.copy, copy.text)) {
      there.push_back(&copy);
    } else {
      SayTroubleOnce("herd: the recovery copy " + Shown(copy.files.copy) +
                     " was removed or changed by another program\n");
    }
  }
  return there;
}

void RecoveryKeeper::RemoveCopy() {
  if (!copied_) {
    return;
  }
  std::error_code error;
  fs::remove(files_->copy, error);
  if (!error) {
    copied_.reset();
  }
}

// The session's lock is taken before its first copy is written, and held until the end.
RecoveryKeeper::Problem RecoveryKeeper::StartSession() {
  if (lock_.Held()) {
    return std::nullopt;
  }
  if (!folder_) {
    return "there is no folder for it: " + StateFolderVariables();
  }
  const OwnFolder found = PrepareOwnFolder(*folder_, true);
  if (found != OwnFolder::kReady) {
    return Shown(*folder_) + " " + std::string(FolderProblem(found));
  }
  const unsigned long processId = CurrentProcessId();
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    CopyFiles files = NewSessionFiles(*folder_, started_, processId, attempt);
    const NameLookup lookup = LookUpName(files.copy);
    if (lookup.use == NameUse::kUnknown) {
      return Shown(*folder_) + " cannot be searched: " + lookup.error.message();
    }
    if (lookup.use == NameUse::kTaken) {
      continue;
    }
    switch (lock_.Take(files.lock, true)) {
      case LockResult::kTaken: files_ = std::move(files); return std::nullopt;
      case LockResult::kHeldElsewhere: continue;
      case LockResult::kNoLockFile:
      case LockResult::kFailed: {
        // A folder where files cannot be locked: no use trying other names.
        std::error_code error;
        fs::remove(files.lock, error);
        return "no lock can be taken in " + Shown(*folder_);
      }
    }
  }
  return "no lock file could be made in " + Shown(*folder_);
}

// Says why the register's copy is not as it is now, the first time only; always false. A copy
// written earlier is there still, and is not said to be impossible.
bool RecoveryKeeper::Failed(const std::string& why) {
  SayTroubleOnce(copied_
                     ? "herd: the recovery copy of the register could not be brought up to date (" +
                           why + "); save with option 12 to keep your work\n"
                     : "herd: no recovery copy of the register can be kept (" + why +
                           "); save with option 12 to keep your work\n");
  return false;
}

// Says why a load over unsaved members is refused, if nothing has been said yet.
Replacement RecoveryKeeper::Refuse(const std::string& why) {
  SayTroubleOnce("herd: the members not saved could not be kept (" + why +
                 "), so the load did not replace them\n");
  return Replacement::kRefused;
}

// The one line of trouble a run may say: only the first is.
void RecoveryKeeper::SayTroubleOnce(const std::string& line) {
  if (!troubleSaid_) {
    troubleSaid_ = true;
    Say(line);
  }
}

// One line for every copy kept: the register's own `members`, and the registers that loads
// replaced.
void RecoveryKeeper::SayCopiesKept(int members,
                                   const std::vector<const ReplacedCopy*>& replaced) const {
  int replacedMembers = 0;
  for (const ReplacedCopy* copy : replaced) {
    replacedMembers += copy->members;
  }
  if (members == 0 && replacedMembers == 0) {
    return;
  }
  std::string byLoading;
  if (!replaced.empty()) {
    byLoading = replaced.size() == 1 ? " replaced by loading " + SafeText(replaced.front()->loaded)
                                     : " replaced by " + std::to_string(replaced.size()) + " loads";
  }
  std::string what;
  if (members == 0) {
    what = Members(replacedMembers) + byLoading;
  } else if (replacedMembers == 0) {
    what = Members(members);
  } else {
    what = Members(members) + ", and " + std::to_string(replacedMembers) + byLoading + ",";
  }
  const bool one = members + replacedMembers == 1;
  Say("herd: " + what + (one ? " was" : " were") + " not saved; `herd recover` brings " +
      (one ? "it" : "them") + " back\n");
}

// A whole line in one piece, so that it is one write and never mixed with another's output.
void RecoveryKeeper::Say(const std::string& line) const {
  err_ << line << std::flush;
}
