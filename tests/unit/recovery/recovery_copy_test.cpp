// The recovery copy's parts: the owner-only safe write, the session lock, the copies' names and
// their clearing, and the keeper's decisions of when to write, keep and delete a copy.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "file_test_support.h"
#include "recovery/recovery_copies.h"
#include "recovery/recovery_keeper.h"
#include "storage/herd_file_text.h"
#include "storage/safe_file_write.h"
#include "storage/session_lock.h"

namespace fs = std::filesystem;

namespace {

// Sets XDG_STATE_HOME for as long as it lives, then restores it.
class StateHome {
 public:
  explicit StateHome(const fs::path& folder) {
    if (const char* value = std::getenv("XDG_STATE_HOME")) {  // NOLINT(concurrency-mt-unsafe)
      previous_ = value;
    }
    setenv("XDG_STATE_HOME", folder.c_str(), 1);  // NOLINT(concurrency-mt-unsafe)
  }
  StateHome(const StateHome&) = delete;
  StateHome& operator=(const StateHome&) = delete;
  StateHome(StateHome&&) = delete;
  StateHome& operator=(StateHome&&) = delete;
  ~StateHome() {
    if (previous_.empty()) {
      unsetenv("XDG_STATE_HOME");  // NOLINT(concurrency-mt-unsafe)
    } else {
      setenv("XDG_STATE_HOME", previous_.c_str(), 1);  // NOLINT(concurrency-mt-unsafe)
    }
  }

 private:
  std::string previous_;
};

fs::perms ModeOf(const fs::path& path) {
  return fs::status(path).permissions() & fs::perms::all;
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  if (fs::exists(folder)) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(SafeWrite, AnOwnerOnlyFileIsCreatedForItsOwnerAlone) {
  const ScratchFolder folder;
  const mode_t previous = umask(0);  // what a lax umask would give everyone
  {
    SafeFileWrite write("private.txt", Existing::kReplace, NewFileAccess::kOwnerOnly);
    const std::vector<std::string> temporary = Names(fs::current_path());
    ASSERT_EQ(temporary.size(), 1U);
    EXPECT_EQ(ModeOf(fs::current_path() / temporary.front()),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(write.Commit("secret\n"), CommitResult::kWritten);
  }
  umask(previous);
  EXPECT_EQ(ModeOf("private.txt"), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadFile("private.txt"), "secret\n");
}

TEST(SessionLock, OneHolderAtATimeAndTheFileGoesWithTheLastWord) {
  const ScratchFolder folder;
  SessionLock first;
  SessionLock second;
  EXPECT_EQ(second.Take("s.lock", false), LockResult::kNoLockFile);
  EXPECT_EQ(first.Take("s.lock", true), LockResult::kTaken);
  EXPECT_EQ(ModeOf("s.lock"), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(second.Take("s.lock", false), LockResult::kHeldElsewhere);
  EXPECT_FALSE(second.Held());
  first = SessionLock();  // let go, file kept
  EXPECT_EQ(second.Take("s.lock", false), LockResult::kTaken);
  second.RemoveFileAndRelease();
  EXPECT_FALSE(second.Held());
  EXPECT_FALSE(fs::exists("s.lock"));
}

TEST(RecoveryCopies, AreFoundByTheirNamesNewestSessionFirst) {
  const ScratchFolder folder;
  const fs::path here = fs::current_path();
  const std::time_t older = 1700000000;  // 2023-11-14T22:13:20Z
  const SessionFiles a = NewSessionFiles(here, older, 4242, 0);
  const SessionFiles b = NewSessionFiles(here, older + 60, 17, 0);
  const SessionFiles c = NewSessionFiles(here, older + 60, 17, 2);
  EXPECT_EQ(a.copy.filename(), "herd-20231114T221320Z-4242.txt");
  EXPECT_EQ(c.lock.filename(), "herd-20231114T221420Z-17-2.lock");
  WriteFile(a.copy, "2\n");
  WriteFile(b.copy, "not a count\n");
  WriteFile(c.copy, "1\n");
  for (const char* other : {"herd-20231114T221320Z.txt", "herd-2023-11-14-1.txt", "notes.txt",
                            ".herd-20231114T221320Z-4242.txt.tmp", "herd-20231314T221320Z-1.txt"}) {
    WriteFile(other, "3\n");
  }
  SessionLock running;
  ASSERT_EQ(running.Take(b.lock, true), LockResult::kTaken);

  const std::vector<RecoveryCopy> copies = FindCopies(here);
  ASSERT_EQ(copies.size(), 3U);
  EXPECT_EQ(copies[0].files.copy, b.copy);
  EXPECT_EQ(copies[1].files.copy, c.copy);
  EXPECT_EQ(copies[2].files.copy, a.copy);
  EXPECT_EQ(copies[2].files.started, older);
  EXPECT_EQ(copies[0].members, std::nullopt);
  EXPECT_EQ(copies[1].members, 1);
  EXPECT_EQ(copies[2].members, 2);
  EXPECT_TRUE(copies[0].running);
  EXPECT_FALSE(copies[1].running);
  EXPECT_FALSE(copies[2].running);
  EXPECT_TRUE(FindCopies(here / "missing").empty());
}

// The count is read as a load reads a herd data file's first line: a count the load would
// refuse is unreadable.
TEST(RecoveryCopies, CountIsTheFirstLineAsAHerdDataFileIsRead) {
  const ScratchFolder folder;
  const fs::path here = fs::current_path();
  struct Case {
    const char* content;
    std::optional<int> members;
  };
  for (const Case& c : {Case{" \r\n 7\r\nrest", 7}, Case{"0\n", 0}, Case{"-1\n", std::nullopt},
                        Case{"", std::nullopt}, Case{"3000000000\n", std::nullopt}}) {
    const SessionFiles files = NewSessionFiles(here, 1700000000, 1, 0);
    WriteFile(files.copy, c.content);
    const std::vector<RecoveryCopy> copies = FindCopies(here);
    ASSERT_EQ(copies.size(), 1U);
    EXPECT_EQ(copies[0].members, c.members) << c.content;
  }
}

TEST(RecoveryCopies, OnlyOldCopiesOfEndedSessionsAreDeleted) {
  const ScratchFolder folder;
  const fs::path here = fs::current_path();
  const std::time_t now = std::time(nullptr);
  const auto age = [&](const fs::path& file, int days) {
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(24 * days));
  };
  const SessionFiles old = NewSessionFiles(here, now - 40 * 86400, 1, 0);
  const SessionFiles recent = NewSessionFiles(here, now - 40 * 86400, 2, 0);
  const SessionFiles oldRunning = NewSessionFiles(here, now - 40 * 86400, 3, 0);
  const SessionFiles lostCopy = NewSessionFiles(here, now - 40 * 86400, 4, 0);
  for (const SessionFiles* files : {&old, &recent, &oldRunning}) {
    WriteFile(files->copy, "1\n");
    WriteFile(files->lock, "");
  }
  WriteFile(lostCopy.lock, "");
  const fs::path oldTemporary = here / ("." + old.copy.filename().string() + ".tmp");
  const fs::path newTemporary = here / ("." + recent.copy.filename().string() + ".tmp");
  WriteFile(oldTemporary, "1\n");
  WriteFile(newTemporary, "1\n");
  age(oldTemporary, 31);
  SessionLock running;
  ASSERT_EQ(running.Take(oldRunning.lock, false), LockResult::kTaken);
  age(old.copy, 31);
  age(recent.copy, 29);
  age(oldRunning.copy, 31);
  age(lostCopy.lock, 31);

  EXPECT_EQ(RemoveOldCopies(here, now), 1);  // the recent one is left, and is the only ended one
  EXPECT_FALSE(fs::exists(old.copy));
  EXPECT_FALSE(fs::exists(old.lock));
  EXPECT_FALSE(fs::exists(lostCopy.lock));
  EXPECT_FALSE(fs::exists(oldTemporary));
  EXPECT_TRUE(fs::exists(newTemporary));
  EXPECT_TRUE(fs::exists(recent.copy));
  EXPECT_TRUE(fs::exists(oldRunning.copy));
  EXPECT_TRUE(fs::exists(oldRunning.lock));
}

// A register watched by a keeper, the way the dialogue runs it.
struct Watched {
  explicit Watched(std::ostream& err) : keeper(err) { keeper.Watch(herd, count); }

  void Type(const std::string& typed, void (*operation)(Watched&)) {
    const ConsoleCapture console(typed);
    operation(*this);
  }

  ProcessClass herd{5};
  Counter count;
  RecoveryKeeper keeper;
};

void Fill(Watched& w) {
  w.herd.Fillcontainer(w.count);
}

void Save(Watched& w) {
  w.herd.SaveToFile(w.count);
}

void DeleteFirst(Watched& w) {
  FarmAnimal scratch;
  w.herd.DeleteMember(&scratch, w.count);
}

std::vector<fs::path> CopiesIn(const fs::path& folder) {
  std::vector<fs::path> copies;
  for (const RecoveryCopy& copy : FindCopies(folder)) {
    copies.push_back(copy.files.copy);
  }
  return copies;
}

TEST(RecoveryKeeper, WritesACopyOnlyWhenTheRegisterHoldsUnsavedChanges) {
  const ScratchFolder folder;
  const StateHome home(folder.Path() / "state");
  const fs::path state = folder.Path() / "state" / "herd";
  std::ostringstream err;
  Watched w(err);
  w.keeper.BeforeWait();
  EXPECT_FALSE(fs::exists(state)) << "nothing changed, nothing written, no folder made";

  w.Type("", Fill);
  w.keeper.BeforeWait();
  const std::vector<fs::path> copies = CopiesIn(state);
  ASSERT_EQ(copies.size(), 1U);
  EXPECT_EQ(ReadFile(copies[0]), HerdFileText(w.herd.Members(w.count)));
  EXPECT_EQ(ModeOf(state), fs::perms::owner_all);
  EXPECT_EQ(ModeOf(copies[0]), fs::perms::owner_read | fs::perms::owner_write);

  // Unchanged, it is not written again: a copy removed behind its back stays removed.
  fs::remove(copies[0]);
  w.keeper.BeforeWait();
  EXPECT_TRUE(CopiesIn(state).empty());

  w.Type("\n000000000001\n", DeleteFirst);
  w.keeper.BeforeWait();
  ASSERT_EQ(CopiesIn(state).size(), 1U);
  EXPECT_EQ(ReadFile(copies[0]).substr(0, 2), "2\n");

  // Saved, it is gone at the next wait; the lock stays until the end.
  w.Type("herd.txt\n", Save);
  w.keeper.BeforeWait();
  EXPECT_TRUE(CopiesIn(state).empty());
  EXPECT_EQ(Names(state).size(), 1U);
  w.keeper.Finish();
  EXPECT_TRUE(Names(state).empty());
  EXPECT_EQ(err.str(), "");
}

TEST(RecoveryKeeper, KeepsTheCopyOfUnsavedMembersAtTheEndAndSaysSo) {
  const ScratchFolder folder;
  const StateHome home(folder.Path() / "state");
  const fs::path state = folder.Path() / "state" / "herd";
  std::ostringstream err;
  {
    Watched w(err);
    w.Type("", Fill);  // ended without a wait: the copy is made at the end
    w.keeper.Finish();
    const std::vector<fs::path> copies = CopiesIn(state);
    ASSERT_EQ(copies.size(), 1U);
    EXPECT_EQ(ReadFile(copies[0]), HerdFileText(w.herd.Members(w.count)));
    EXPECT_EQ(Names(state).size(), 1U) << "the lock file goes at the end";
  }
  EXPECT_EQ(err.str(), "herd: 3 members were not saved; `herd recover` brings them back\n");

  std::ostringstream next;
  const RecoveryKeeper starting(next);
  EXPECT_EQ(next.str(),
            "herd: unsaved work of an earlier session is kept; `herd recover` lists it\n");
}

TEST(RecoveryKeeper, SaysOnceThatNoCopyCanBeKeptAndGoesOn) {
  const ScratchFolder folder;
  WriteFile("not_a_folder", "");
  const StateHome home(folder.Path() / "not_a_folder");
  std::ostringstream err;
  Watched w(err);
  w.Type("", Fill);
  w.keeper.BeforeWait();
  w.Type("\n000000000001\n", DeleteFirst);
  w.keeper.BeforeWait();
  w.keeper.Finish();
  EXPECT_EQ(err.str(), "herd: no recovery copy of the register can be kept (" +
                           (folder.Path() / "not_a_folder" / "herd").string() +
                           " could not be made); save with option 12 to keep your work\n");
}

}  // namespace
