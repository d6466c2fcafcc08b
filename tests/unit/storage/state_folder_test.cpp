/*
 * Checks against real folders and processes how a program's own folder is prepared and when the
 * maker of a file may still be running. The folder test works down one scratch folder in order:
 * later steps reuse the private folder made first, and the part that needs root stands last,
 * because a skip ends the test there.
 */
#include "storage/state_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>

#include "file_test_support.h"

namespace fs = std::filesystem;

namespace {

// A process number that no system gives.
constexpr unsigned long kNoProcess = 2000000001;

TEST(OwnFolder, IsMadeTheOwnersAloneAndOneOfAnotherUserIsNotUsed) {
  const ScratchFolder folder;
  // With a mask of 0 nothing is taken off new folders, so the owner-only modes below must come
  // from PrepareOwnFolder itself.
  const Umask lax(0);
  const fs::path herd = folder.Path() / "state" / "herd";
  // Without leave to create, a missing folder is reported and not even its parent is made.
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
  // The link's name is relative but is looked up under folder.Path() below, so the scratch folder
  // has to be the working directory.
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
  // A plain file stands where a parent folder is needed, so leave to create does not help.
  EXPECT_EQ(PrepareOwnFolder(folder.Path() / "file" / "herd", true), OwnFolder::kNotUsable);

  if (geteuid() != 0) {
    GTEST_SKIP() << "only root can give a folder to another user";
  }
  const fs::path theirs = folder.Path() / "theirs";
  fs::create_directory(theirs);
  // Open to everyone, so that a narrowing would show in the last check.
  fs::permissions(theirs, fs::perms::all);
  ASSERT_EQ(chown(theirs.c_str(), 65534, 65534), 0);
  fs::create_symlink(theirs, "link");
  for (const fs::path& other : {theirs, folder.Path() / "link"}) {
    EXPECT_EQ(PrepareOwnFolder(other, true), OwnFolder::kOtherOwner) << other;
  }
  EXPECT_EQ(ModeOf(theirs), fs::perms::all) << "another user's folder is left as it is";
}

TEST(MakerMayBeRunning, OnlyARunningProcessStartedBeforeTheFileWasNamed) {
  const std::time_t now = std::time(nullptr);
  // The parent is certain to have started before this test.
  const auto parent = static_cast<unsigned long>(getppid());
  EXPECT_TRUE(MakerMayBeRunning(parent, now));
  EXPECT_FALSE(MakerMayBeRunning(parent, 1000000000)) << "it started after 2001: another's number";
  EXPECT_FALSE(MakerMayBeRunning(CurrentProcessId(), now)) << "this process named nothing before";
  EXPECT_FALSE(MakerMayBeRunning(kNoProcess, now));
}

}  // namespace
