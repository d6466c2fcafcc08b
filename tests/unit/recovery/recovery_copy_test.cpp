// The recovery copy's parts: the session lock, the copies' names, side files and sessions, their
// clearing, and the keeper's decisions of when to write, keep and delete a copy.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "failing_file_operations.h"
#include "file_test_support.h"
#include "recovery/copy_facts.h"
#include "recovery/recovery_copies.h"
#include "recovery/recovery_keeper.h"
#include "storage/herd_file_text.h"
#include "storage/safe_file_write.h"
#include "storage/session_lock.h"
#include "storage/state_folder.h"

namespace fs = std::filesystem;

namespace {

// Process numbers that no system gives, for sessions that have ended.
constexpr unsigned long kEnded = 2000000001;
constexpr std::time_t kDay = 24 * 60 * 60;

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
  const CopyFiles old = NewSessionFiles(here, now - 40 * kDay, kEnded, 0);
  const CopyFiles recent = NewSessionFiles(here, now - 40 * kDay, kEnded + 1, 0);
  const CopyFiles oldRunning = NewSessionFiles(here, now - 40 * kDay, kEnded + 2, 0);
  const CopyFiles lostCopy = NewSessionFiles(here, now - 40 * kDay, kEnded + 3, 0);
  const CopyFiles oldReplaced = ReplacedCopyFiles(recent, 1);
  const CopyFiles lostAbout = ReplacedCopyFiles(old, 1);
  for (const CopyFiles* files : {&old, &recent, &oldRunning}) {
    WriteFile(files->copy, "1\n");
    WriteFile(files->lock, "");
  }
  WriteFile(lostCopy.lock, "");
  WriteFile(oldReplaced.copy, "1\n");
  WriteFile(oldReplaced.about, CopyFactsText({"herd.txt", now - 33 * kDay}));
  WriteFile(lostAbout.about, "");
  WriteFile(lostAbout.mark, "");
  age(lostAbout.about, 31);
  age(lostAbout.mark, 31);
  const fs::path oldTemporary = here / ("." + old.copy.filename().string() + ".tmp");
  const fs::path newTemporary = here / ("." + recent.copy.filename().string() + ".tmp");
  WriteFile(oldTemporary, "1\n");
  WriteFile(newTemporary, "1\n");
  age(oldTemporary, 31);
  SessionLock running;
  ASSERT_EQ(running.Take(oldRunning.lock, false), LockResult::kTaken);
  age(old.copy, 33);
  age(oldReplaced.copy, 33);
  age(recent.copy, 29);
  age(oldRunning.copy, 33);
  age(lostCopy.lock, 31);

  // The start-up of a day before finds the old copies old and marks them; it deletes none.
  const OldCopies marked = RemoveOldCopies(here, now - kDay);
  EXPECT_EQ(marked.deleted, 0);
  EXPECT_EQ(marked.sessionsLeft, 2);
  EXPECT_TRUE(fs::exists(old.mark));
  EXPECT_TRUE(fs::exists(oldReplaced.mark));
  EXPECT_FALSE(fs::exists(recent.mark));
  EXPECT_FALSE(fs::exists(oldRunning.mark)) << "a running session's copies are not looked at";

  // The recent one is left, of the only ended session left; the copy of a register that a load
  // replaced is old by its side file and by its own file.
  const OldCopies removed = RemoveOldCopies(here, now);
  EXPECT_EQ(removed.deleted, 2);
  EXPECT_EQ(removed.sessionsLeft, 1);
  EXPECT_FALSE(fs::exists(oldReplaced.copy));
  EXPECT_FALSE(fs::exists(oldReplaced.about));
  EXPECT_FALSE(fs::exists(oldReplaced.mark));
  EXPECT_TRUE(fs::exists(recent.lock)) << "its session still has a copy";
  EXPECT_FALSE(fs::exists(lostAbout.about));
  EXPECT_FALSE(fs::exists(lostAbout.mark));
  EXPECT_FALSE(fs::exists(old.copy));
  EXPECT_FALSE(fs::exists(old.mark));
  EXPECT_FALSE(fs::exists(old.lock));
  EXPECT_FALSE(fs::exists(lostCopy.lock));
  EXPECT_FALSE(fs::exists(oldTemporary));
  EXPECT_TRUE(fs::exists(newTemporary));
  EXPECT_TRUE(fs::exists(recent.copy));
  EXPECT_TRUE(fs::exists(oldRunning.copy));
  EXPECT_TRUE(fs::exists(oldRunning.lock));
}

// A copy is deleted only when every moment known of its last change, its side file's and its own
// file's, is over 30 days old, and an earlier start-up at least a day before found it so: a clock
// wrong when the copy was made, or at one start-up, deletes nothing. A moment in the future is new.
TEST(RecoveryCopies, AreOldOnlyByEveryMomentKnownAndTwoStartUpsADayApart) {
  constexpr std::time_t kNow = 1800000000;
  constexpr std::time_t kOld = kNow - 40 * kDay;
  constexpr std::time_t kMarked = kNow - 2 * kDay;
  struct Case {
    const char* what;
    std::optional<std::time_t> recorded;  // in the side file
    std::time_t written;                  // the copy's own file
    std::optional<std::time_t> marked;    // found old by an earlier start-up
    bool deleted;
    std::optional<std::time_t> markAfter;
  };
  const std::vector<Case> cases = {
      {"both old, marked two days before", kOld, kOld, kMarked, true, std::nullopt},
      {"no side file, marked", std::nullopt, kOld, kMarked, true, std::nullopt},
      {"a moment before any calendar", std::numeric_limits<std::time_t>::min(), kOld, kMarked, true,
       std::nullopt},
      {"the side file old, the copy written now", kOld, kNow - 60, kMarked, false, std::nullopt},
      {"the copy old, the side file new", kNow - 60, kOld, kMarked, false, std::nullopt},
      {"the side file in the future", 99999999999999999, kOld, kMarked, false, std::nullopt},
      {"the copy written in the future", kOld, kNow + 40 * kDay, kMarked, false, std::nullopt},
      {"old, not marked yet", kOld, kOld, std::nullopt, false, kNow},
      {"old, marked an hour before", kOld, kOld, kNow - 3600, false, kNow - 3600},
      {"old, marked in the future", kOld, kOld, kNow + 10 * kDay, false, kNow},
      {"marked, but new again", kNow - 60, kNow - 60, kMarked, false, std::nullopt},
  };
  const auto setWritten = [](const fs::path& file, std::time_t moment) {
    fs::last_write_time(
        file, fs::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(moment)));
  };
  for (const Case& c : cases) {
    const ScratchFolder folder;
    const fs::path here = fs::current_path();
    const CopyFiles files = ReplacedCopyFiles(NewSessionFiles(here, kOld, kEnded, 0), 1);
    WriteFile(files.copy, "1\n");
    setWritten(files.copy, c.written);
    if (c.recorded) {
      WriteFile(files.about, CopyFactsText({"herd.txt", c.recorded}));
    }
    if (c.marked) {
      WriteFile(files.mark, "");
      setWritten(files.mark, *c.marked);
    }
    EXPECT_EQ(RemoveOldCopies(here, kNow).deleted, c.deleted ? 1 : 0) << c.what;
    EXPECT_EQ(fs::exists(files.copy), !c.deleted) << c.what;
    EXPECT_EQ(OwnFileWriteTime(files.mark), c.markAfter) << c.what;
  }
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
  WriteFile(replaced.mark, "");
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
  EXPECT_FALSE(fs::exists(replaced.mark));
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

// A herd data file of one animal, which a load puts in the place of the register.
const std::string kOtherHerd =
    "1\n000000000009\nAnn\n01/02/23\nAngus\nm\n1\n2\n0\n0\nunfilled\n0\n0\n0\n";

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
  EXPECT_EQ(lost.str(), "herd: the recovery copy " + ReplacedIn(state)[0].files.copy.string() +
                            " was removed or changed by another program\n");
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

// A load over unsaved members whose copy is up to date turns that very file into the load's copy
// (a rename needs no new space), and writes its side file after it.
TEST_F(KeeperInStateHome, ALoadTurnsTheRegistersCopyIntoItsOwnByARename) {
  Watched w(err);
  w.Type("", Fill);
  w.keeper.BeforeWait();
  const fs::path own = CopiesIn(state).at(0);
  struct stat before {};
  ASSERT_EQ(stat(own.c_str(), &before), 0);
  WriteFile("other.txt", kOtherHerd);
  w.Type("other.txt\n", Load);

  const std::vector<RecoveryCopy> replaced = ReplacedIn(state);
  ASSERT_EQ(replaced.size(), 1U);
  struct stat after {};
  ASSERT_EQ(stat(replaced[0].files.copy.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "renamed, not written again";
  EXPECT_FALSE(fs::exists(own));
  EXPECT_EQ(replaced[0].replacedBy, "other.txt");
  EXPECT_EQ(replaced[0].members, 3);
  EXPECT_EQ(w.count.GetCounter(), 1);
  w.keeper.Finish();
  EXPECT_EQ(err.str(),
            "herd: 3 members replaced by loading other.txt were not saved; "
            "`herd recover` brings them back\n");
}

// When the members can be kept nowhere (on stable storage), the load leaves the register as it
// is, says so on the console, and standard error names what failed; the register's own copy stays.
TEST_F(KeeperInStateHome, ALoadOverMembersThatCannotBeKeptIsRefused) {
  struct Case {
    FailingStep step;
    bool changedSinceTheCopy;  // the register's copy must be written first
    std::string why;           // with the state folder's path or the copy's in place of the word
    bool copyUpdated = false;  // the copy holds the register as it is, though perhaps not durably
  };
  const std::vector<Case> cases = {
      {FailingStep::kRename, false, "COPY could not be renamed"},
      {FailingStep::kSyncFolder, false, "the rename of COPY could not be written to the disk"},
      {FailingStep::kLookUp, false, "STATE cannot be searched: Permission denied"},
      {FailingStep::kNamesTaken, false, "no free name for a copy was found in STATE"},
      {FailingStep::kCreate, true, "COPY could not be written"},
      {FailingStep::kSync, true, "COPY could not be written"},
      {FailingStep::kSyncFolder, true, "COPY could not be written to the disk", true},
  };
  WriteFile("other.txt", kOtherHerd);
  for (const Case& c : cases) {
    fs::remove_all(state);
    std::ostringstream said;
    Watched w(said);
    w.Type("", Fill);
    w.keeper.BeforeWait();
    const fs::path own = CopiesIn(state).at(0);
    const std::string copied = ReadFile(own);
    if (c.changedSinceTheCopy) {
      w.Type("\n000000000001\n", DeleteFirst);
    }
    const RegisterState before = StateOf(w.herd, w.count);
    FailingFileOperations failing(c.step);
    std::string output;
    {
      const FileOperationsBinding binding(failing);
      const ConsoleCapture console("other.txt\n");
      w.herd.LoadFromFile(w.count);
      output = console.Output();
    }
    std::string why = c.why;
    for (const auto& [name, path] : {std::pair{"COPY", own}, std::pair{"STATE", state}}) {
      if (const std::size_t at = why.find(name); at != std::string::npos) {
        why.replace(at, std::string(name).size(), path.string());
      }
    }
    const std::string label = c.why + (c.changedSinceTheCopy ? ", changed" : "");
    EXPECT_EQ(output, kAskName +
                          "The members not saved could not be kept, nothing was loaded: save "
                          "them with option 12 first\n" +
                          kVerified)
        << label;
    EXPECT_EQ(StateOf(w.herd, w.count), before) << label;
    EXPECT_EQ(said.str(), "herd: the members not saved could not be kept (" + why +
                              "), so the load did not replace them\n")
        << label;
    EXPECT_EQ(CopiesIn(state), std::vector<fs::path>{own}) << label;
    EXPECT_EQ(ReadFile(own), c.copyUpdated ? HerdFileText(w.herd.Members(w.count)) : copied)
        << label;
    w.keeper.Finish();
  }
}

// A full disk still lets the copy be renamed; only the side file is lost, which is said.
TEST_F(KeeperInStateHome, ASideFileThatCannotBeWrittenCostsOnlyWhatItTells) {
  Watched w(err);
  w.Type("", Fill);
  w.keeper.BeforeWait();
  WriteFile("other.txt", kOtherHerd);
  FailingFileOperations full(FailingStep::kWrite);
  {
    const FileOperationsBinding binding(full);
    w.Type("other.txt\n", Load);
  }
  EXPECT_EQ(w.count.GetCounter(), 1) << "loaded";
  const std::vector<RecoveryCopy> copies = FindCopies(state);
  ASSERT_EQ(copies.size(), 1U);
  EXPECT_EQ(copies[0].members, 3);
  EXPECT_EQ(copies[0].replacedBy, "") << "what the side file would have told";
  EXPECT_FALSE(fs::exists(copies[0].files.about));
  w.keeper.Finish();
  EXPECT_EQ(err.str(), "herd: " + copies[0].files.about.string() +
                           " could not be written, so `herd recover` lists " +
                           copies[0].files.copy.string() +
                           " without the name of the file loaded over it\n"
                           "herd: 3 members replaced by loading other.txt were not saved; "
                           "`herd recover` brings them back\n");
}

// A copy that is there but cannot be brought up to date is not said to be impossible.
TEST_F(KeeperInStateHome, SaysACopyThatIsThereIsOutOfDateNotImpossible) {
  Watched w(err);
  w.Type("", Fill);
  w.keeper.BeforeWait();
  const fs::path own = CopiesIn(state).at(0);
  const std::string copied = ReadFile(own);
  FailingFileOperations readOnly(FailingStep::kCreate);
  const FileOperationsBinding binding(readOnly);
  w.Type("\n000000000001\n", DeleteFirst);
  w.keeper.BeforeWait();
  w.keeper.Finish();
  EXPECT_EQ(ReadFile(own), copied);
  EXPECT_EQ(err.str(), "herd: the recovery copy of the register could not be brought up to date (" +
                           own.string() +
                           " could not be written); save with option 12 to keep your work\n");
}

}  // namespace
