/*
 * Lays out recovery copies in a scratch folder and checks how they are listed, judged and cleared.
 * A session's start, process number and a further number make up the names of its copy and lock
 * file; a copy of a replaced register adds a number of its own and shares the session's lock.
 * Listing reads the names, the first lines and the side files. Clearing takes two runs, one that
 * marks an old copy and a later one that deletes it. Before a session's copies are deleted, the
 * session must be shown to have ended, by its lock and its process number.
 */
#include "recovery/recovery_copies.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "file_test_support.h"
#include "recovery/copy_facts.h"
#include "storage/session_lock.h"

namespace fs = std::filesystem;

namespace {

// Process numbers that no system gives, for sessions that have ended.
constexpr unsigned long kEnded = 2000000001;
// In seconds, the unit in which these tests do arithmetic on std::time_t.
constexpr std::time_t kDay = 24 * 60 * 60;

TEST(RecoveryCopies, AreFoundByTheirNamesNewestSessionFirst) {
  const ScratchFolder folder;
  const fs::path here = fs::current_path();
  const std::time_t older = 1700000000;  // 2023-11-14T22:13:20Z
  // The start is written into the name in UTC, and a further number of 0 is left out of it, as the
  // two names expected below show.
  const CopyFiles a = NewSessionFiles(here, older, kEnded, 0);
  const CopyFiles b = NewSessionFiles(here, older + 60, kEnded + 1, 0);
  const CopyFiles c = NewSessionFiles(here, older + 60, kEnded + 1, 2);
  EXPECT_EQ(a.copy.filename(), "herd-20231114T221320Z-2000000001.txt");
  EXPECT_EQ(c.lock.filename(), "herd-20231114T221420Z-2000000002-2.lock");
  WriteFile(a.copy, "2\n");
  WriteFile(b.copy, "not a count\n");
  WriteFile(c.copy, "1\n");
  // Each of these misses the pattern in one way: no process number, a dashed date, another name, a
  // temporary file, a month 13, a replacement number that is no number, and a side file instead of
  // a copy.
  for (const char* other : {"herd-20231114T221320Z.txt", "herd-2023-11-14-1.txt", "notes.txt",
                            ".herd-20231114T221320Z-4242.txt.tmp", "herd-20231314T221320Z-1.txt",
                            "herd-20231114T221320Z-1.x.txt", "herd-20231114T221320Z-1.1.about"}) {
    WriteFile(other, "3\n");
  }
  // The link has a well-formed name and leads to a good copy, yet it must not be listed: three
  // copies are expected, not four.
  fs::create_symlink(a.copy, NewSessionFiles(here, older, kEnded + 2, 0).copy);
  // Holding the lock makes b's session count as running although its process number belongs to no
  // process. The other two have no lock file and count as ended.
  SessionLock running;
  ASSERT_EQ(running.Take(b.lock, true), LockResult::kTaken);

  const std::vector<RecoveryCopy> copies = FindCopies(here);
  ASSERT_EQ(copies.size(), 3U);
  EXPECT_EQ(copies[0].files.copy, b.copy);
  EXPECT_EQ(copies[1].files.copy, c.copy);
  EXPECT_EQ(copies[2].files.copy, a.copy);
  EXPECT_EQ(copies[2].files.started, older);
  // An unreadable count does not hide the copy; it is listed without a number of members.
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
  // White space and line ends before the number are skipped, and the text after it is ignored.
  // Zero is a valid count, while 3000000000 is too large for an int.
  for (const Case& c : {Case{" \r\n 7\r\nrest", 7}, Case{"0\n", 0}, Case{"-1\n", std::nullopt},
                        Case{"", std::nullopt}, Case{"3000000000\n", std::nullopt}}) {
    // The names are the same on each pass, so the file is overwritten and one copy is found each
    // time.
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
  // The real time is needed here because the files are aged against the real clock.
  const std::time_t now = std::time(nullptr);
  const auto age = [&](const fs::path& file, int days) {
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(24 * days));
  };
  // All four sessions started 40 days ago by their names, so the names alone cannot decide: the
  // recent one must stay because its copy changed 29 days ago.
  const CopyFiles old = NewSessionFiles(here, now - 40 * kDay, kEnded, 0);
  const CopyFiles recent = NewSessionFiles(here, now - 40 * kDay, kEnded + 1, 0);
  const CopyFiles oldRunning = NewSessionFiles(here, now - 40 * kDay, kEnded + 2, 0);
  const CopyFiles lostCopy = NewSessionFiles(here, now - 40 * kDay, kEnded + 3, 0);
  // This copy belongs to the recent session and shares its lock file, which must therefore outlive
  // it.
  const CopyFiles oldReplaced = ReplacedCopyFiles(recent, 1);
  const CopyFiles lostAbout = ReplacedCopyFiles(old, 1);
  for (const CopyFiles* files : {&old, &recent, &oldRunning}) {
    WriteFile(files->copy, "1\n");
    WriteFile(files->lock, "");
  }
  // A lock file without a copy, and further down a side file and mark without one, are leftovers.
  // They are cleared but not counted as deleted copies.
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
  // At 33 days these are 32 days old for the first run, set a day back, and so are past the 30
  // days in both runs.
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
  // The lock file itself was written just now; it goes because its session has no copy left, not
  // because of its age.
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
  // A fixed moment is handed to the clearing as the present, so each file time is set against it
  // and not against the real clock.
  constexpr std::time_t kNow = 1800000000;
  constexpr std::time_t kOld = kNow - 40 * kDay;
  constexpr std::time_t kMarked = kNow - 2 * kDay;
  struct Case {
    const char* what;
    std::optional<std::time_t> recorded;  // in the side file
    std::time_t written;                  // the copy's own file
    std::optional<std::time_t> marked;    // found old by an earlier start-up
    bool deleted;
    // The moment the mark bears after the run, or nothing when no mark is left. A mark an hour old
    // keeps its moment, so that the day of waiting is not begun again; one in the future is set to
    // the present, and one on a copy that is new again is removed.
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
  // The file clock may count from another epoch than the system clock, so the moment has to be
  // converted.
  const auto setWritten = [](const fs::path& file, std::time_t moment) {
    fs::last_write_time(
        file, fs::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(moment)));
  };
  for (const Case& c : cases) {
    const ScratchFolder folder;
    const fs::path here = fs::current_path();
    // A replaced register's copy is used because it has a side file, and so two moments to judge
    // by.
    const CopyFiles files = ReplacedCopyFiles(NewSessionFiles(here, kOld, kEnded, 0), 1);
    WriteFile(files.copy, "1\n");
    // The time is set after the writing, which would otherwise replace it with the present.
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
  // A held lock outweighs a dead process number, and a live process outweighs a free lock. A link
  // in the lock's place counts like no lock file.
  for (const Case& c :
       {Case{kEnded, "free", SessionState::kEnded}, Case{kEnded, "none", SessionState::kEnded},
        Case{kEnded, "link", SessionState::kEnded}, Case{kEnded, "held", SessionState::kRunning},
        Case{parent, "free", SessionState::kRunning}, Case{parent, "none", SessionState::kRunning},
        Case{parent, "link", SessionState::kRunning}}) {
    const CopyFiles files = NewSessionFiles(here, now, c.process, 0);
    // Cases with the same process number share their names, so the lock file or link of the pass
    // before has to go first.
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
    // An ended session without a lock file of its own leaves nothing to hold, so the lock is held
    // only in the "free" case.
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
  // The replaced copy's file was written just now and is newer than this one. It is still listed
  // second, because the moment in its side file, 1700000100, is the one that counts.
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
  // Either copy's files lead to the one lock of the session. It is taken before the deletion,
  // which is handed the lock.
  ASSERT_EQ(TakeEndedSession(replaced, lock), SessionState::kEnded);
  EXPECT_TRUE(DeleteEndedSession(replaced, lock));
  EXPECT_FALSE(fs::exists(replaced.copy));
  EXPECT_FALSE(fs::exists(replaced.about));
  EXPECT_FALSE(fs::exists(replaced.mark));
  EXPECT_TRUE(fs::exists(own.lock)) << "the session has another copy";
  ASSERT_EQ(TakeEndedSession(own, lock), SessionState::kEnded);
  EXPECT_TRUE(DeleteEndedSession(own, lock));
  // With the last copy gone, the lock file goes too.
  EXPECT_TRUE(FolderListing().empty());
}

}  // namespace
