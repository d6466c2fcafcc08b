// The recovery copy's parts: the session lock, the copies' names, side files and sessions, their
// clearing, and the keeper's decisions of when to write, keep and delete a copy.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "file_test_support.h"
#include "recovery/copy_facts.h"
#include "recovery/recovery_copies.h"
#include "recovery/recovery_keeper.h"
#include "storage/herd_file_text.h"
#include "storage/safe_file_write.h"
#include "storage/session_lock.h"

namespace fs = std::filesystem;

namespace {

// Process numbers that no system gives, for sessions that have ended.
constexpr unsigned long kEnded = 2000000001;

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
  const CopyFiles a = NewSessionFiles(here, older, kEnded, 0);
  const CopyFiles b = NewSessionFiles(here, older + 60, kEnded + 1, 0);
  const CopyFiles c = NewSessionFiles(here, older + 60, kEnded + 1, 2);
  EXPECT_EQ(a.copy.filename(), "herd-20231114T221320Z-2000000001.txt");
  EXPECT_EQ(c.lock.filename(), "herd-20231114T221420Z-2000000002-2.lock");
  WriteFile(a.copy, "2\n");
  WriteFile(b.copy, "not a count\n");
  WriteFile(c.copy, "1\n");
  for (const char* other : {"herd-20231114T221320Z.txt", "herd-2023-11-14-1.txt", "notes.txt",
                            ".herd-20231114T221320Z-4242.txt.tmp", "herd-20231314T221320Z-1.txt",
                            "herd-20231114T221320Z-1.x.txt", "herd-20231114T221320Z-1.1.about"}) {
    WriteFile(other, "3\n");
  }
  fs::create_symlink(a.copy, NewSessionFiles(here, older, kEnded + 2, 0).copy);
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
  EXPECT_EQ(copies[0].session, SessionState::kRunning);
  EXPECT_EQ(copies[1].session, SessionState::kEnded);
  EXPECT_EQ(copies[2].session, SessionState::kEnded);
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
    const CopyFiles files = NewSessionFiles(here, 1700000000, kEnded, 0);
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
  const CopyFiles old = NewSessionFiles(here, now - 40 * 86400, kEnded, 0);
  const CopyFiles recent = NewSessionFiles(here, now - 40 * 86400, kEnded + 1, 0);
  const CopyFiles oldRunning = NewSessionFiles(here, now - 40 * 86400, kEnded + 2, 0);
  const CopyFiles lostCopy = NewSessionFiles(here, now - 40 * 86400, kEnded + 3, 0);
  const CopyFiles oldReplaced = ReplacedCopyFiles(recent, 1);
  const CopyFiles lostAbout = ReplacedCopyFiles(old, 1);
  for (const CopyFiles* files : {&old, &recent, &oldRunning}) {
    WriteFile(files->copy, "1\n");
    WriteFile(files->lock, "");
  }
  WriteFile(lostCopy.lock, "");
  WriteFile(oldReplaced.copy, "1\n");
  WriteFile(oldReplaced.about, CopyFactsText({"herd.txt", now - 31 * 86400}));
  WriteFile(lostAbout.about, "");
  age(lostAbout.about, 31);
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

  // The recent one is left, of the only ended session left; the copy of a register that a load
  // replaced is as old as its side file says, not as its own write.
  const OldCopies removed = RemoveOldCopies(here, now);
  EXPECT_EQ(removed.deleted, 2);
  EXPECT_EQ(removed.sessionsLeft, 1);
  EXPECT_FALSE(fs::exists(oldReplaced.copy));
  EXPECT_FALSE(fs::exists(oldReplaced.about));
  EXPECT_TRUE(fs::exists(recent.lock)) << "its session still has a copy";
  EXPECT_FALSE(fs::exists(lostAbout.about));
  EXPECT_FALSE(fs::exists(old.copy));
  EXPECT_FALSE(fs::exists(old.lock));
  EXPECT_FALSE(fs::exists(lostCopy.lock));
  EXPECT_FALSE(fs::exists(oldTemporary));
  EXPECT_TRUE(fs::exists(newTemporary));
  EXPECT_TRUE(fs::exists(recent.copy));
  EXPECT_TRUE(fs::exists(oldRunning.copy));
  EXPECT_TRUE(fs::exists(oldRunning.lock));
}

// A session has ended only when its lock can be taken, or is gone, and no process that may be
// its own runs: neither signal alone tells.
TEST(RecoveryCopies, ASessionEndsOnlyWhenItsLockAndItsProcessSaySo) {
  const ScratchFolder folder;
  const fs::path here = fs::current_path();
  const std::time_t now = std::time(nullptr);
  const auto parent = static_cast<unsigned long>(getppid());  // started before now, and running
  struct Case {
    unsigned long process;
    const char* lock;  // "held", "free", "none" or "link"
    SessionState state;
  };
  for (const Case& c :
       {Case{kEnded, "free", SessionState::kEnded}, Case{kEnded, "none", SessionState::kEnded},
        Case{kEnded, "link", SessionState::kEnded}, Case{kEnded, "held", SessionState::kRunning},
        Case{parent, "free", SessionState::kRunning}, Case{parent, "none", SessionState::kRunning},
        Case{parent, "link", SessionState::kRunning}}) {
    const CopyFiles files = NewSessionFiles(here, now, c.process, 0);
    fs::remove(files.lock);
    WriteFile(files.copy, "1\n");
    SessionLock holder;
    const std::string lock = c.lock;
    if (lock == "held") {
      ASSERT_EQ(holder.Take(files.lock, true), LockResult::kTaken);
    } else if (lock == "free") {
      WriteFile(files.lock, "");
    } else if (lock == "link") {
      fs::create_symlink("elsewhere", files.lock);
    }
    SessionLock taken;
    EXPECT_EQ(TakeEndedSession(files, taken), c.state) << c.process << ' ' << lock;
    EXPECT_EQ(taken.Held(), c.state == SessionState::kEnded && lock == "free");
  }
}

TEST(RecoveryCopies, ACopyOfAReplacedRegisterIsListedWithItsSideFileAndDeletedWithIt) {
  const ScratchFolder folder;
  const fs::path here = fs::current_path();
  const CopyFiles own = NewSessionFiles(here, 1700000000, kEnded, 0);
  const CopyFiles replaced = ReplacedCopyFiles(own, 1);
  EXPECT_EQ(replaced.copy.filename(), "herd-20231114T221320Z-2000000001.1.txt");
  EXPECT_EQ(replaced.about.filename(), "herd-20231114T221320Z-2000000001.1.about");
  EXPECT_EQ(replaced.lock, own.lock);
  WriteFile(own.copy, "2\n");
  WriteFile(own.lock, "");
  WriteFile(replaced.copy, "3\n");
  const CopyFacts facts{"herd.txt", 1700000100};
  WriteFile(replaced.about, CopyFactsText(facts));
  fs::last_write_time(own.copy, fs::file_time_type::clock::now() - std::chrono::hours(1));

  std::vector<RecoveryCopy> copies = FindCopies(here);
  ASSERT_EQ(copies.size(), 2U);
  EXPECT_EQ(copies[0].files.copy, own.copy) << "the later changed first";
  EXPECT_EQ(copies[0].replacedBy, "");
  EXPECT_EQ(copies[1].files.about, replaced.about);
  EXPECT_EQ(copies[1].replacedBy, "herd.txt");
  EXPECT_EQ(copies[1].lastChanged, 1700000100);
  EXPECT_EQ(copies[1].members, 3);

  SessionLock lock;
  ASSERT_EQ(TakeEndedSession(replaced, lock), SessionState::kEnded);
  EXPECT_TRUE(DeleteEndedSession(replaced, lock));
  EXPECT_FALSE(fs::exists(replaced.copy));
  EXPECT_FALSE(fs::exists(replaced.about));
  EXPECT_TRUE(fs::exists(own.lock)) << "the session has another copy";
  ASSERT_EQ(TakeEndedSession(own, lock), SessionState::kEnded);
  EXPECT_TRUE(DeleteEndedSession(own, lock));
  EXPECT_TRUE(FolderListing().empty());
}

TEST(CopyFacts, AreReadBackAsWrittenAndUnknownWhereTheSideFileSaysNothing) {
  const ScratchFolder folder;
  for (const CopyFacts& facts :
       {CopyFacts{"herd.txt", 1700000000}, CopyFacts{"a b", {}}, CopyFacts{"", 0}, CopyFacts{}}) {
    WriteFile("side", CopyFactsText(facts));
    EXPECT_EQ(ReadCopyFacts("side"), facts) << CopyFactsText(facts);
  }
  EXPECT_EQ(ReadCopyFacts("missing"), CopyFacts{});
  WriteFile("side", "last changed soon\nreplaced by unloading x\n");
  EXPECT_EQ(ReadCopyFacts("side"), CopyFacts{});
  WriteFile("side", "replaced by loading x\n" + std::string(5000, 'a'));
  EXPECT_EQ(ReadCopyFacts("side"), CopyFacts{}) << "larger than any side file written";
  fs::create_symlink("elsewhere", "link");
  WriteFile("elsewhere", CopyFactsText({"x", 1}));
  EXPECT_EQ(ReadCopyFacts("link"), CopyFacts{}) << "a link is never read";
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

void Load(Watched& w) {
  w.herd.LoadFromFile(w.count);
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

// A keeper's state home in a scratch folder, and what the keeper says on standard error.
class KeeperInStateHome : public ::testing::Test {
 protected:
  const ScratchFolder folder;
  const StateHome home{folder.Path() / "state"};
  const fs::path state = folder.Path() / "state" / "herd";
  std::ostringstream err;
};

TEST_F(KeeperInStateHome, WritesACopyOnlyWhenTheRegisterHoldsUnsavedChanges) {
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

TEST_F(KeeperInStateHome, KeepsTheCopyOfUnsavedMembersAtTheEndAndSaysSo) {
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

// The copies in `folder` of registers that loads replaced.
std::vector<RecoveryCopy> ReplacedIn(const fs::path& folder) {
  std::vector<RecoveryCopy> replaced;
  std::ranges::copy_if(FindCopies(folder), std::back_inserter(replaced),
                       [](const RecoveryCopy& copy) { return !copy.replacedBy.empty(); });
  return replaced;
}

TEST_F(KeeperInStateHome, KeepsARegisterThatALoadReplacesBeforeItWasSaved) {
  {
    Watched w(err);
    w.Type("", Fill);
    w.keeper.BeforeWait();
    w.Type("sample.txt\n", Save);
    w.Type("sample.txt\n", Load);
    EXPECT_TRUE(ReplacedIn(state).empty()) << "a saved register is no loss";
    w.Type("\n000000000001\n", DeleteFirst);  // changed, and not copied yet: no wait came
    const std::string before = HerdFileText(w.herd.Members(w.count));
    w.Type("sample.txt\n", Load);

    const std::vector<RecoveryCopy> replaced = ReplacedIn(state);
    ASSERT_EQ(replaced.size(), 1U);
    EXPECT_EQ(ReadFile(replaced[0].files.copy), before);
    EXPECT_EQ(ModeOf(replaced[0].files.copy), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(replaced[0].replacedBy, "sample.txt");
    EXPECT_EQ(replaced[0].members, 2);
    EXPECT_EQ(FindCopies(state).size(), 1U) << "the register's own copy holds nothing unsaved";
    w.keeper.Finish();
  }
  EXPECT_EQ(err.str(),
            "herd: 2 members replaced by loading sample.txt were not saved; "
            "`herd recover` brings them back\n");
}

// The line at the end promises only copies that are there: the register's own is written again
// when it is gone, and a replaced register's copy that is gone cannot be, which is said instead.
TEST_F(KeeperInStateHome, SaysAtTheEndOnlyWhatIsThere) {
  {
    Watched w(err);
    w.Type("", Fill);
    w.keeper.BeforeWait();
    fs::remove(CopiesIn(state).at(0));
    w.keeper.Finish();
    ASSERT_EQ(CopiesIn(state).size(), 1U);
    EXPECT_EQ(ReadFile(CopiesIn(state)[0]), HerdFileText(w.herd.Members(w.count)));
  }
  EXPECT_EQ(err.str(), "herd: 3 members were not saved; `herd recover` brings them back\n");

  fs::remove_all(state);
  std::ostringstream lost;
  Watched w(lost);
  w.Type("", Fill);
  WriteFile("one.txt", HerdFileText(w.herd.Members(w.count)));
  w.Type("one.txt\n", Load);
  w.Type("\n000000000001\n", DeleteFirst);
  w.Type("one.txt\n", Load);
  ASSERT_EQ(ReplacedIn(state).size(), 1U);
  WriteFile(ReplacedIn(state)[0].files.copy, "3\n");
  w.keeper.Finish();
  EXPECT_EQ(lost.str(), "herd: no recovery copy of the register can be kept (" +
                            ReplacedIn(state)[0].files.copy.string() +
                            " was removed or changed by another program); save with option 12 "
                            "to keep your work\n");
}

TEST_F(KeeperInStateHome, ReplacesALinkSwappedInForItsCopyAndLeavesWhereItLeadsAlone) {
  WriteFile("mine.txt", "mine\n");
  Watched w(err);
  w.Type("", Fill);
  w.keeper.BeforeWait();
  const fs::path copy = CopiesIn(state).at(0);
  fs::remove(copy);
  fs::create_symlink(folder.Path() / "mine.txt", copy);
  w.Type("\n000000000001\n", DeleteFirst);
  w.keeper.BeforeWait();
  EXPECT_FALSE(fs::is_symlink(copy));
  EXPECT_EQ(ReadFile(copy), HerdFileText(w.herd.Members(w.count)));
  EXPECT_EQ(ReadFile("mine.txt"), "mine\n");
  w.keeper.Finish();
  EXPECT_EQ(err.str(), "herd: 2 members were not saved; `herd recover` brings them back\n");
}

}  // namespace
