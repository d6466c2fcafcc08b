#include "storage/safe_file_write.h"

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "failing_file_operations.h"
#include "file_test_support.h"
#include "storage/file_operations.h"

namespace fs = std::filesystem;

namespace {

const std::string kPrevious = "previous content\n";
const std::string kNew = "3\nnew content\n";

constexpr fs::perms kEveryoneReads =
    kOwnerReadWrite | fs::perms::group_read | fs::perms::others_read;

// Writes `content` to `name` in one safe write, as a save does.
CommitResult WriteSafely(const fs::path& name, const std::string& content) {
  SafeFileWrite write(name);
  return write.Commit(content);
}

// A write that fails at any step leaves the previous file as it was, with no temporary file beside
// it; once renamed, the new file is in place, but a folder that cannot be made durable is told,
// since the write might not survive a power cut.
TEST(SafeFileWrite, FailureAtAnyStepKeepsThePreviousFile) {
  struct Case {
    FailingStep step;
    CommitResult result;
  };
  const ScratchFolder folder;
  for (const Case& c : {Case{FailingStep::kCreate, CommitResult::kNotWritten},
                        Case{FailingStep::kWrite, CommitResult::kNotWritten},
                        Case{FailingStep::kSync, CommitResult::kNotWritten},
                        Case{FailingStep::kClose, CommitResult::kNotWritten},
                        Case{FailingStep::kPermissions, CommitResult::kNotWritten},
                        Case{FailingStep::kRename, CommitResult::kNotWritten},
                        Case{FailingStep::kSyncFolder, CommitResult::kNotDurable}}) {
    SCOPED_TRACE(static_cast<int>(c.step));
    WriteFile("herd.txt", kPrevious);
    FailingFileOperations failing(c.step);
    const FileOperationsBinding binding(failing);
    {
      SafeFileWrite write("herd.txt");
      EXPECT_EQ(write.Opened(), c.step != FailingStep::kCreate);
      EXPECT_EQ(write.Commit(kNew), c.result);
    }
    EXPECT_EQ(ReadFile("herd.txt"), c.result == CommitResult::kNotDurable ? kNew : kPrevious);
    EXPECT_EQ(FolderListing(), std::vector<std::string>{"herd.txt"});
  }
}

bool MountTinyTmpfs(const fs::path& at) {
  fs::create_directory(at);
  return mount("herd_test", at.c_str(), "tmpfs", 0, "size=8k") == 0;
}

// A tmpfs mounted in the scratch folder and filled up, so that the kernel itself refuses the
// write. Mounting needs privileges that a test run may not have.
class FullFilesystem {
 public:
  explicit FullFilesystem(fs::path at) : path_(std::move(at)), mounted_(MountTinyTmpfs(path_)) {}
  FullFilesystem(const FullFilesystem&) = delete;
  FullFilesystem& operator=(const FullFilesystem&) = delete;
  FullFilesystem(FullFilesystem&&) = delete;
  FullFilesystem& operator=(FullFilesystem&&) = delete;
  ~FullFilesystem() {
    if (mounted_) {
      umount(path_.c_str());
    }
  }

  [[nodiscard]] bool Mounted() const { return mounted_; }

  // Takes every byte that is left.
  void Fill() const {
    std::ofstream filler(path_ / "filler");
    const std::string block(512, 'x');
    for (int blocks = 0; blocks < 64 && filler.write(block.data(), 512).flush(); ++blocks) {
    }
  }

 private:
  fs::path path_;
  bool mounted_;
};

TEST(SafeFileWrite, FullDeviceKeepsThePreviousFile) {
  const ScratchFolder folder;
  const FullFilesystem device(folder.Path() / "device");
  if (!device.Mounted()) {
    GTEST_SKIP() << "a tmpfs cannot be mounted here";
  }
  WriteFile("device/herd.txt", kPrevious);
  device.Fill();
  EXPECT_EQ(WriteSafely("device/herd.txt", kNew), CommitResult::kNotWritten);
  EXPECT_EQ(ReadFile("device/herd.txt"), kPrevious);
  fs::current_path("device");
  EXPECT_EQ(FolderListing(), (std::vector<std::string>{"filler", "herd.txt"}));
  fs::current_path(folder.Path());
}

TEST(SafeFileWrite, KeepsThePermissionsOfTheReplacedFile) {
  const ScratchFolder folder;
  WriteFile("herd.txt", kPrevious);
  fs::permissions("herd.txt", kOwnerReadWrite);
  EXPECT_EQ(WriteSafely("herd.txt", kNew), CommitResult::kWritten);
  EXPECT_EQ(ModeOf("herd.txt"), kOwnerReadWrite);
  EXPECT_EQ(ReadFile("herd.txt"), kNew);
}

// Temporary files that killed runs left beside the target, however many, are cleared away and
// never stand in the way; other files of similar names are left alone.
TEST(SafeFileWrite, ClearsTemporaryFilesThatKilledRunsLeft) {
  const ScratchFolder folder;
  WriteFile(".herd.txt.tmp", "left behind\n");
  // Numbers above any system's process numbers: processes that cannot be running.
  for (int run = 5000001; run < 5000151; ++run) {
    WriteFile(".herd.txt." + std::to_string(run) + ".tmp", "left behind\n");
    WriteFile(".herd.txt." + std::to_string(run) + "-1.tmp", "left behind\n");
  }
  const std::vector<std::string> others = {".herd.txt.4294967296.tmp", ".herd.txt.5000001-x.tmp",
                                           ".herd.txt.5000001x.tmp",   ".herd.txt.mine.tmp",
                                           ".other.txt.1.tmp",         "herd.txt.5000001.tmp"};
  for (const std::string& other : others) {
    WriteFile(other, "a file of the user's\n");
  }
  EXPECT_EQ(WriteSafely("herd.txt", kNew), CommitResult::kWritten);
  EXPECT_EQ(ReadFile("herd.txt"), kNew);
  std::vector<std::string> left = others;
  left.emplace_back("herd.txt");
  std::sort(left.begin(), left.end());
  EXPECT_EQ(FolderListing(), left);
}

// A write in progress keeps its temporary file (its process is running); a second one beside it
// takes another name.
TEST(SafeFileWrite, LeavesTheTemporaryFileOfALiveWriteAlone) {
  const ScratchFolder folder;
  SafeFileWrite first("herd.txt");
  SafeFileWrite second("herd.txt");
  ASSERT_TRUE(first.Opened());
  ASSERT_TRUE(second.Opened());
  EXPECT_EQ(second.Commit("second\n"), CommitResult::kWritten);
  EXPECT_EQ(first.Commit("first\n"), CommitResult::kWritten);
  EXPECT_EQ(ReadFile("herd.txt"), "first\n");
  EXPECT_EQ(FolderListing(), std::vector<std::string>{"herd.txt"});
}

// Told to keep an existing file, the write's last step refuses a name that appeared meanwhile.
TEST(SafeFileWrite, KeepsAFileThatAppearedDuringTheWrite) {
  const ScratchFolder folder;
  {
    SafeFileWrite write("herd.txt", Existing::kKeep);
    ASSERT_TRUE(write.Opened());
    WriteFile("herd.txt", kPrevious);
    EXPECT_EQ(write.Commit("new\n"), CommitResult::kNameTaken);
  }
  EXPECT_EQ(ReadFile("herd.txt"), kPrevious);
  EXPECT_EQ(FolderListing(), std::vector<std::string>{"herd.txt"});
}

TEST(SafeFileWrite, WritesThroughALinkAndKeepsTheLink) {
  const ScratchFolder folder;
  WriteFile("real.txt", kPrevious);
  fs::create_symlink("real.txt", "link.txt");
  EXPECT_EQ(WriteSafely("link.txt", kNew), CommitResult::kWritten);
  EXPECT_TRUE(fs::is_symlink("link.txt"));
  EXPECT_EQ(ReadFile("real.txt"), kNew);
  EXPECT_EQ(FolderListing(), (std::vector<std::string>{"link.txt", "real.txt"}));
}

TEST(SafeFileWrite, NeverReplacesAFolder) {
  const ScratchFolder folder;
  fs::create_directory("folder");
  SafeFileWrite write("folder");
  EXPECT_FALSE(write.Opened());
  EXPECT_EQ(write.Commit(kNew), CommitResult::kNotWritten);
  EXPECT_TRUE(fs::is_directory("folder"));
  EXPECT_TRUE(fs::is_empty("folder"));
}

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

// A usual write goes through a link; a private write never does.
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

}  // namespace
