/*
 * Tests SessionLock on real files in a scratch folder, first with two locks contending for one
 * name, then with a symbolic link in the lock file's place.
 */
#include "storage/session_lock.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "file_test_support.h"

namespace fs = std::filesystem;

namespace {

TEST(SessionLock, OneHolderAtATimeAndTheFileGoesWithTheLastWord) {
  const ScratchFolder folder;
  SessionLock first;
  SessionLock second;
  // With false, Take needs a lock file that already exists; only the call with true makes one.
  EXPECT_EQ(second.Take("s.lock", false), LockResult::kNoLockFile);
  EXPECT_EQ(first.Take("s.lock", true), LockResult::kTaken);
  EXPECT_EQ(ModeOf("s.lock"), kOwnerReadWrite);
  // Both objects live in one process, so a lock owned by the whole process would wrongly let this
  // through.
  EXPECT_EQ(second.Take("s.lock", false), LockResult::kHeldElsewhere);
  EXPECT_FALSE(second.Held());
  first = SessionLock();  // let go, file kept
  EXPECT_EQ(second.Take("s.lock", false), LockResult::kTaken);
  second.RemoveFileAndRelease();
  EXPECT_FALSE(second.Held());
  EXPECT_FALSE(fs::exists("s.lock"));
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
  // The lock is still held though its file is gone, so removing by name alone would delete the
  // link.
  lock.RemoveFileAndRelease();
  EXPECT_FALSE(lock.Held());
  EXPECT_TRUE(fs::is_symlink("s.lock"));
}

}  // namespace
