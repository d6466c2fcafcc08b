// What keeps the program's own files inside their folder and to their owner: the private safe
// write, the session lock before a link, the program's own folder, and whether the process that
// named a file after itself may still be running.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "file_test_support.h"
#include "storage/file_access.h"
#include "storage/safe_file_write.h"
#include "storage/session_lock.h"
#include "storage/state_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr fs::perms kOwnerReadWrite = fs::perms::owner_read | fs::perms::owner_write;
constexpr fs::perms kEveryoneReads =
    kOwnerReadWrite | fs::perms::group_read | fs::perms::others_read;
// A process number that no system gives.
constexpr unsigned long kNoProcess = 2000000001;

fs::perms ModeOf(const fs::path& path) {
  return fs::symlink_status(path).permissions() & fs::perms::all;
}

// Sets the umask for as long as it lives, then restores it.
class Umask {
 public:
  explicit Umask(mode_t mask) : previous_(umask(mask)) {}
  Umask(const Umask&) = delete;
  Umask& operator=(const Umask&) = delete;
  Umask(Umask&&) = delete;
  Umask& operator=(Umask&&) = delete;
  ~Umask() { umask(previous_); }

 private:
  mode_t previous_;
};

TEST(PrivateWrite, IsTheOwnersAloneFromTheStartWhateverHadTheName) {
  const ScratchFolder folder;
  const Umask lax(0);  // what a lax umask would give everyone
  WriteFile("open.txt", "old\n");
  fs::permissions("open.txt", fs::perms::all);
  for (const char* name : {"new.txt", "open.txt"}) {
    SafeFileWrite write(name, Existing::kReplace, WriteMode::kPrivate);
    std::vector<std::string> temporary;
    for (const std::string& file : FolderListing()) {
      if (file.ends_with(".tmp")) {
        temporary.push_back(file);
      }
    }
    ASSERT_EQ(temporary.size(), 1U) << name;
    EXPECT_EQ(ModeOf(temporary.front()), kOwnerReadWrite) << "before anything is written";
    EXPECT_EQ(write.Commit("secret\n"), CommitResult::kWritten);
    EXPECT_EQ(ModeOf(name), kOwnerReadWrite) << name;
    EXPECT_EQ(ReadFile(name), "secret\n");
  }
}

// A save writes through a link (the safe write's own tests); a private write never does.
TEST(PrivateWrite, ReplacesALinkAndWhereItLeadsStaysAsItWas) {
  const ScratchFolder folder;
  WriteFile("mine.txt", "mine\n");
  fs::permissions("mine.txt", kEveryoneReads, fs::perm_options::replace);
  fs::create_symlink("mine.txt", "copy.txt");
  fs::create_symlink("nowhere.txt", "dangling.txt");
  for (const char* name : {"copy.txt", "dangling.txt"}) {
    SafeFileWrite write(name, Existing::kReplace, WriteMode::kPrivate);
    EXPECT_EQ(write.Commit("2\n"), CommitResult::kWritten) << name;
    EXPECT_FALSE(fs::is_symlink(name)) << name;
    EXPECT_EQ(ReadFile(name), "2\n");
    EXPECT_EQ(ModeOf(name), kOwnerReadWrite);
  }
  EXPECT_EQ(ReadFile("mine.txt"), "mine\n");
  EXPECT_EQ(ModeOf("mine.txt"), kEveryoneReads);
  EXPECT_FALSE(fs::exists("nowhere.txt"));
  fs::create_directory("folder.txt");
  EXPECT_FALSE(SafeFileWrite("folder.txt", Existing::kReplace, WriteMode::kPrivate).Opened());
}

TEST(SessionLock, NeverFollowsALink) {
  const ScratchFolder folder;
  fs::create_symlink("elsewhere.lock", "s.lock");
  SessionLock lock;
  EXPECT_EQ(lock.Take("s.lock", false), LockResult::kNoLockFile) << "a link is no lock file";
  EXPECT_TRUE(fs::is_symlink("s.lock"));
  EXPECT_EQ(lock.Take("s.lock", true), LockResult::kTaken);
  EXPECT_FALSE(fs::is_symlink("s.lock")) << "replaced by a file of its own";
  EXPECT_FALSE(fs::exists("elsewhere.lock"));

  // Whatever took the name of a lock file since is not removed with it.
  fs::remove("s.lock");
  fs::create_symlink("elsewhere.lock", "s.lock");
  lock.RemoveFileAndRelease();
  EXPECT_FALSE(lock.Held());
  EXPECT_TRUE(fs::is_symlink("s.lock"));
}

TEST(OwnFolder, IsMadeTheOwnersAloneAndOneOfAnotherUserIsNotUsed) {
  const ScratchFolder folder;
  const Umask lax(0);
  const fs::path herd = folder.Path() / "state" / "herd";
  EXPECT_EQ(PrepareOwnFolder(herd, false), OwnFolder::kMissing);
  EXPECT_FALSE(fs::exists(herd.parent_path()));
  EXPECT_EQ(PrepareOwnFolder(herd, true), OwnFolder::kReady);
  EXPECT_EQ(ModeOf(herd), fs::perms::owner_all);
  EXPECT_EQ(ModeOf(herd.parent_path()), fs::perms::owner_all);
  fs::permissions(herd, fs::perms::all);
  EXPECT_EQ(PrepareOwnFolder(herd, false), OwnFolder::kReady);
  EXPECT_EQ(ModeOf(herd), fs::perms::owner_all) << "a folder with wider rights is narrowed";

  // Nothing outside the folder changes mode: a shared folder (sticky) is not narrowed, and a link
  // is followed only to a folder that is private already.
  const fs::path shared = folder.Path() / "shared";
  fs::create_directory(shared);
  fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
  fs::create_symlink(shared, "to_shared");
  const fs::path open = folder.Path() / "open";
  fs::create_directory(open);
  fs::permissions(open, fs::perms::all);
  fs::create_symlink(open, "to_open");
  fs::create_symlink(herd, "to_private");
  EXPECT_EQ(PrepareOwnFolder(shared, true), OwnFolder::kShared);
  EXPECT_EQ(PrepareOwnFolder(folder.Path() / "to_shared", true), OwnFolder::kLinkNotPrivate);
  EXPECT_EQ(PrepareOwnFolder(folder.Path() / "to_open", false), OwnFolder::kLinkNotPrivate);
  EXPECT_EQ(PrepareOwnFolder(folder.Path() / "to_private", false), OwnFolder::kReady);
  EXPECT_EQ(fs::status(shared).permissions() & fs::perms::mask,
            fs::perms::all | fs::perms::sticky_bit);
  EXPECT_EQ(ModeOf(open), fs::perms::all);

  WriteFile("file", "");
  EXPECT_EQ(PrepareOwnFolder(folder.Path() / "file", true), OwnFolder::kNotUsable);
  EXPECT_EQ(PrepareOwnFolder(folder.Path() / "file" / "herd", true), OwnFolder::kNotUsable);

  if (geteuid() != 0) {
    GTEST_SKIP() << "only root can give a folder to another user";
  }
  const fs::path theirs = folder.Path() / "theirs";
  fs::create_directory(theirs);
  fs::permissions(theirs, fs::perms::all);
  ASSERT_EQ(chown(theirs.c_str(), 65534, 65534), 0);
  fs::create_symlink(theirs, "link");
  for (const fs::path& other : {theirs, folder.Path() / "link"}) {
    EXPECT_EQ(PrepareOwnFolder(other, true), OwnFolder::kOtherOwner) << other;
  }
  EXPECT_EQ(ModeOf(theirs), fs::perms::all) << "another user's folder is left as it is";
}

// A name is free, taken (a dangling link too), or unknown when the look-up itself fails; only
// a plain "no such file" makes it free.
TEST(LookUpName, TellsAFolderThatCannotBeSearchedFromAFreeName) {
  const ScratchFolder folder;
  WriteFile("file", "");
  fs::create_symlink("nowhere", "dangling");
  fs::create_symlink("loop", "loop");
  EXPECT_EQ(LookUpName("free").use, NameUse::kFree);
  EXPECT_EQ(LookUpName("file/below").use, NameUse::kFree) << "no folder, so no such file";
  EXPECT_EQ(LookUpName("file").use, NameUse::kTaken);
  EXPECT_EQ(LookUpName("dangling").use, NameUse::kTaken);
  const NameLookup looped = LookUpName("loop/name");
  EXPECT_EQ(looped.use, NameUse::kUnknown);
  EXPECT_TRUE(looped.error);
  EXPECT_TRUE(NameIsTaken("loop/name")) << "nothing is replaced on a guess";
}

// A name leads into a folder by where it leads in the end: links and ".." followed, the folder
// found as a file (not by the letters of its name).
TEST(LeadsInto, FollowsEveryLinkAndComparesFoldersAsFiles) {
  const ScratchFolder folder;
  const fs::path herd = folder.Path() / "state" / "herd";
  fs::create_directories(herd / "deeper");
  fs::create_directory("herd2");
  WriteFile(herd / "copy.txt", "");
  fs::create_symlink(herd / "copy.txt", "to_copy.txt");
  fs::create_symlink(herd, "to_herd");
  fs::create_symlink(herd / "gone.txt", "dangling.txt");
  for (const char* inside : {"state/herd/new.txt", "state/herd/deeper/new.txt", "to_copy.txt",
                             "to_herd/new.txt", "herd2/../state/herd/x.txt", "state/herd"}) {
    EXPECT_TRUE(LeadsInto(inside, herd)) << inside;
  }
  for (const char* outside : {"new.txt", "herd2/new.txt", "state/new.txt", "dangling.txt"}) {
    EXPECT_FALSE(LeadsInto(outside, herd)) << outside;
  }
  EXPECT_FALSE(LeadsInto("new.txt", folder.Path() / "missing"));
}

TEST(MakerMayBeRunning, OnlyARunningProcessStartedBeforeTheFileWasNamed) {
  const std::time_t now = std::time(nullptr);
  const auto parent = static_cast<unsigned long>(getppid());
  EXPECT_TRUE(MakerMayBeRunning(parent, now));
  EXPECT_FALSE(MakerMayBeRunning(parent, 1000000000)) << "it started after 2001: another's number";
  EXPECT_FALSE(MakerMayBeRunning(CurrentProcessId(), now)) << "this process named nothing before";
  EXPECT_FALSE(MakerMayBeRunning(kNoProcess, now));
}

}  // namespace
