#include "storage/file_access.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "file_test_support.h"

namespace fs = std::filesystem;

namespace {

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

}  // namespace
