#include <gtest/gtest.h>
#include <sys/mount.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "failing_file_operations.h"
#include "file_test_support.h"
#include "record_builder.h"
#include "storage/safe_file_write.h"

namespace fs = std::filesystem;

namespace {

const std::string kAskReportName = "enter the name of your file for printing\n";
const std::string kCannotOpen = "unable to open file to write\n";
const std::string kCannotWrite = "unable to write file\n";
const std::string kPrevious = "previous content\n";

FarmAnimal Record(const std::string& id, const std::string& supplier, int soldFlag,
                  float retailPrice, float grossPrice) {
  return RecordBuilder()
      .Id(id)
      .Supplier(supplier)
      .Breed("")
      .Cost(-40)
      .PricePerKg(retailPrice)
      .GrossPrice(grossPrice)
      .SoldFlag(soldFlag)
      .Build();
}

// Every record keeps its values through a save and a load, apart from floats, which keep their
// six significant digits.
TEST(SaveToFile, WritesTheFormatThatLoadsBack) {
  const ScratchFolder folder;
  const ConsoleCapture quiet;
  ProcessClass herd(4);
  Counter count;
  FarmAnimal first = Record("000000000001", "Mary Ann Byrne", 7, 12.34567F, 1e6F);
  FarmAnimal second = Record("000000000002", "", -1, 0.0001F, 850.0F);
  herd.InsertNewMember(&first, count);
  herd.InsertNewMember(&second, count);

  const OperationRun run = RunWithInput("herd.txt\n", herd, count, &ProcessClass::SaveToFile);
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(run.output, kAskName + kVerified);
  EXPECT_EQ(ReadFile("herd.txt"),
            "2\n"
            "000000000001\nMary Ann Byrne\nunfilled\n\nunfilled\n-40\n0\n0\n12.3457\nunfilled\n7\n"
            "0\n1e+06\n"
            "000000000002\n\nunfilled\n\nunfilled\n-40\n0\n0\n0.0001\nunfilled\n-1\n0\n850\n");

  ProcessClass reloaded(4);
  Counter reloadedCount;
  RunWithInput("herd.txt\n", reloaded, reloadedCount, &ProcessClass::LoadFromFile);
  first.setRetailPricePerkg(false, 12.3457F);
  EXPECT_EQ(reloadedCount.GetCounter(), 2);
  EXPECT_TRUE(reloaded.SlotAt(0) == first);
  EXPECT_TRUE(reloaded.SlotAt(1) == second);
  EXPECT_EQ(FolderListing(), std::vector<std::string>{"herd.txt"});
}

// One of the two writing operations, with what it prints around asking for the name.
struct WritingOperation {
  int (ProcessClass::*run)(Counter&);
  std::string before;  // printed before the name is asked
  std::string ask;
  std::string afterOpening;  // printed once the file could be opened
};

// A register of 5 slots holding the three sample members.
struct SampleRegister {
  SampleRegister() {
    const ConsoleCapture quiet;
    herd.Fillcontainer(count);
  }

  OperationRun Run(int (ProcessClass::*operation)(Counter&), const std::string& name) {
    return RunWithInput(name + "\n", herd, count, operation);
  }
  OperationRun Save(const std::string& name) { return Run(&ProcessClass::SaveToFile, name); }

  ProcessClass herd{5};
  Counter count;
};

void ExpectFailedWriteKeepsThePreviousFile(const WritingOperation& operation, FailingStep step) {
  WriteFile("herd.txt", kPrevious);
  SampleRegister sample;
  FailingFileOperations failing(step);
  const FileOperationsBinding binding(failing);
  const OperationRun run = sample.Run(operation.run, "herd.txt");
  const std::string says =
      step == FailingStep::kCreate ? kCannotOpen : operation.afterOpening + kCannotWrite;
  EXPECT_EQ(run.output, operation.before + operation.ask + says);
  EXPECT_EQ(run.result, 1);
  EXPECT_EQ(ReadFile("herd.txt"), kPrevious);
  EXPECT_EQ(FolderListing(), std::vector<std::string>{"herd.txt"});
}

// A save or a report that fails at any step says so and leaves the previous file as it was, with
// no temporary file beside it.
TEST(SafeWrite, FailureAtAnyStepKeepsThePreviousFile) {
  const std::vector<WritingOperation> operations = {
      {&ProcessClass::SaveToFile, "", kAskName, kVerified},
      {&ProcessClass::PrintAsReport, kVerified, kAskReportName, ""},
  };
  const ScratchFolder folder;
  for (const WritingOperation& operation : operations) {
    for (const FailingStep step :
         {FailingStep::kCreate, FailingStep::kWrite, FailingStep::kSync, FailingStep::kClose,
          FailingStep::kPermissions, FailingStep::kRename}) {
      SCOPED_TRACE(operation.ask + std::to_string(static_cast<int>(step)));
      ExpectFailedWriteKeepsThePreviousFile(operation, step);
    }
  }
}

// Once renamed, the new file is in place; a folder that cannot be made durable is still reported,
// since the save might not survive a power cut.
TEST(SafeWrite, FolderThatCannotBeSyncedIsReported) {
  const ScratchFolder folder;
  WriteFile("herd.txt", kPrevious);
  SampleRegister sample;
  FailingFileOperations failing(FailingStep::kSyncFolder);
  const FileOperationsBinding binding(failing);
  const OperationRun run = sample.Save("herd.txt");
  EXPECT_EQ(run.output, kAskName + kVerified + kCannotWrite);
  EXPECT_EQ(run.result, 1);
  EXPECT_TRUE(ReadFile("herd.txt").starts_with("3\n000000000001\n"));
  EXPECT_EQ(FolderListing(), std::vector<std::string>{"herd.txt"});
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

TEST(SafeWrite, FullDeviceKeepsThePreviousFile) {
  const ScratchFolder folder;
  const FullFilesystem device(folder.Path() / "device");
  if (!device.Mounted()) {
    GTEST_SKIP() << "a tmpfs cannot be mounted here";
  }
  WriteFile("device/herd.txt", kPrevious);
  device.Fill();
  SampleRegister sample;
  const OperationRun run = sample.Save("device/herd.txt");
  EXPECT_EQ(run.output, kAskName + kVerified + kCannotWrite);
  EXPECT_EQ(run.result, 1);
  EXPECT_EQ(ReadFile("device/herd.txt"), kPrevious);
  fs::current_path("device");
  EXPECT_EQ(FolderListing(), (std::vector<std::string>{"filler", "herd.txt"}));
  fs::current_path(folder.Path());
}

TEST(SafeWrite, KeepsThePermissionsOfTheReplacedFile) {
  const ScratchFolder folder;
  const fs::perms ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
  WriteFile("herd.txt", kPrevious);
  fs::permissions("herd.txt", ownerOnly);
  EXPECT_EQ(SampleRegister().Save("herd.txt").result, 0);
  EXPECT_EQ(fs::status("herd.txt").permissions(), ownerOnly);
  EXPECT_TRUE(ReadFile("herd.txt").starts_with("3\n000000000001\n"));
}

// Temporary files that killed runs left beside the target, however many, are cleared away and
// never stand in the way; other files of similar names are left alone.
TEST(SafeWrite, ClearsTemporaryFilesThatKilledRunsLeft) {
  const ScratchFolder folder;
  WriteFile(".herd.txt.tmp", "left behind\n");
  // Numbers above any system's process numbers: processes that cannot be running.
  for (int run = 5000001; run < 5000151; ++run) {
    WriteFile(".herd.txt." + std::to_string(run) + ".tmp", "left behind\n");
    WriteFile(".herd.txt." + std::to_string(run) + "-1.tmp", "left behind\n");
  }
  WriteFile(".herd.txt.mine.tmp", "a file of the user's\n");
  WriteFile(".other.txt.1.tmp", "another target's\n");
  EXPECT_EQ(SampleRegister().Save("herd.txt").result, 0);
  EXPECT_TRUE(ReadFile("herd.txt").starts_with("3\n000000000001\n"));
  EXPECT_EQ(FolderListing(),
            (std::vector<std::string>{".herd.txt.mine.tmp", ".other.txt.1.tmp", "herd.txt"}));
}

// A write in progress keeps its temporary file (its process is running); a second one beside it
// takes another name.
TEST(SafeWrite, LeavesTheTemporaryFileOfALiveWriteAlone) {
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
TEST(SafeWrite, KeepsAFileThatAppearedDuringTheWrite) {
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

TEST(SafeWrite, WritesThroughALinkAndKeepsTheLink) {
  const ScratchFolder folder;
  WriteFile("real.txt", kPrevious);
  fs::create_symlink("real.txt", "link.txt");
  EXPECT_EQ(SampleRegister().Save("link.txt").result, 0);
  EXPECT_TRUE(fs::is_symlink("link.txt"));
  EXPECT_TRUE(ReadFile("real.txt").starts_with("3\n000000000001\n"));
  EXPECT_EQ(FolderListing(), (std::vector<std::string>{"link.txt", "real.txt"}));
}

TEST(SafeWrite, NeverReplacesAFolder) {
  const ScratchFolder folder;
  fs::create_directory("folder");
  const OperationRun run = SampleRegister().Save("folder");
  EXPECT_EQ(run.output, kAskName + kCannotOpen);
  EXPECT_EQ(run.result, 1);
  EXPECT_TRUE(fs::is_directory("folder"));
  EXPECT_TRUE(fs::is_empty("folder"));
}

}  // namespace
