#include "recovery/recovery_keeper.h"

#include <exception>
#include <ostream>
#include <string>
#include <system_error>
#include <utility>

#include "command/command_files.h"
#include "recovery/recovery_copies.h"
#include "storage/file_access.h"
#include "storage/herd_file_text.h"
#include "storage/safe_file_write.h"
#include "storage/state_folder.h"

namespace fs = std::filesystem;

namespace {

// Names tried for a session's files before giving up; another name is needed only when a session
// of the same second and process ID left its files behind.
constexpr int kNameTries = 100;

}  // namespace

RecoveryKeeper::RecoveryKeeper(std::ostream& err)
    : err_(err), folder_(HerdStateFolder()), started_(std::time(nullptr)) {
  if (!folder_) {
    return;
  }
  try {
    const int ended = RemoveOldCopies(*folder_, started_);
    if (ended > 0) {
      const std::string sessions =
          ended == 1 ? "an earlier session" : std::to_string(ended) + " earlier sessions";
      Say("herd: unsaved work of " + sessions + " is kept; `herd recover` lists it\n");
    }
  } catch (const std::exception&) {
    // Old copies that cannot be looked at are left for `herd recover` to show.
  }
}

void RecoveryKeeper::Watch(const Fileprocesses& herd, const Counter& count) {
  herd_ = &herd;
  count_ = &count;
  looked_ = Now();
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
    BringCopyUpToDate();
  } catch (const std::exception&) {
    Failed("the copy could not be made");
  }
}

void RecoveryKeeper::Finish() noexcept {
  if (herd_ == nullptr) {
    return;
  }
  try {
    looked_ = Now();
    const std::string text = RegisterText();
    if (looked_.count <= 0 || herd_->EqualsLastSaved(*count_, text)) {
      RemoveCopy();
    } else if (copied_ == looked_ || WriteCopy(text, looked_)) {
      SayCopyKept();
    }
  } catch (const std::exception&) {
    Failed("the copy could not be made");
  }
  // Once the lock file is gone, the copy left behind belongs to an ended session.
  lock_.RemoveFileAndRelease();
  herd_ = nullptr;
  count_ = nullptr;
}

RecoveryKeeper::Seen RecoveryKeeper::Now() const {
  return {herd_->Revision(), count_->GetCounter(), herd_->UnchangedSinceSaved(*count_)};
}

std::string RecoveryKeeper::RegisterText() const {
  return HerdFileText(herd_->Members(*count_));
}

// An empty register, or one that a save or load accounts for, holds nothing to recover.
void RecoveryKeeper::BringCopyUpToDate() {
  if (looked_.count <= 0 || looked_.saved) {
    RemoveCopy();
  } else {
    WriteCopy(RegisterText(), looked_);
  }
}

bool RecoveryKeeper::WriteCopy(std::string_view text, Seen state) {
  if (!StartSession()) {
    return false;
  }
  SafeFileWrite write(files_->copy, Existing::kReplace, NewFileAccess::kOwnerOnly);
  const CommitResult result = write.Commit(text);
  if (result != CommitResult::kWritten && result != CommitResult::kNotDurable) {
    return Failed(Shown(files_->copy) + " could not be written");
  }
  copied_ = state;
  return true;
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
bool RecoveryKeeper::StartSession() {
  if (lock_.Held()) {
    return true;
  }
  if (!folder_) {
    return Failed("there is no folder for it: " + StateFolderVariables());
  }
  if (!MakeOwnerOnlyFolder(*folder_)) {
    return Failed(Shown(*folder_) + " could not be made");
  }
  const unsigned long processId = CurrentProcessId();
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    SessionFiles files = NewSessionFiles(*folder_, started_, processId, attempt);
    if (NameIsTaken(files.copy)) {
      continue;
    }
    switch (lock_.Take(files.lock, true)) {
      case LockResult::kTaken: files_ = std::move(files); return true;
      case LockResult::kHeldElsewhere: continue;
      case LockResult::kNoLockFile:
      case LockResult::kFailed: {
        // A folder where files cannot be locked: no use trying other names.
        std::error_code error;
        fs::remove(files.lock, error);
        return Failed("no lock can be taken in " + Shown(*folder_));
      }
    }
  }
  return Failed("no lock file could be made in " + Shown(*folder_));
}

// Says why, the first time only; always false.
bool RecoveryKeeper::Failed(const std::string& why) {
  if (!failureSaid_) {
    failureSaid_ = true;
    Say("herd: no recovery copy of the register can be kept (" + why +
        "); save with option 12 to keep your work\n");
  }
  return false;
}

void RecoveryKeeper::SayCopyKept() const {
  const int members = looked_.count;
  Say(members == 1 ? std::string("herd: 1 member was not saved; `herd recover` brings it back\n")
                   : "herd: " + std::to_string(members) +
                         " members were not saved; `herd recover` brings them back\n");
}

// A whole line in one piece, so that it is one write and never mixed with another's output.
void RecoveryKeeper::Say(const std::string& line) const {
  err_ << line << std::flush;
}
