#include "register/fileprocesses.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "failing_file_operations.h"
#include "file_test_support.h"
#include "record_builder.h"
#include "record_helpers.h"
#include "storage/file_operations.h"
#include "storage/herd_file_text.h"

namespace fs = std::filesystem;

namespace {

const std::string kNoData = "There is no data saved to file, return to your main menu\n";
const std::string kTooMany =
    "The file holds more records than the container has slots, nothing was loaded\n";
const std::string kNotValid = "The file is not a valid herd data file, nothing was loaded\n";
const std::string kCannotOpenToRead = "problem opening file for reading\n";
const std::string kAskReportName = "enter the name of your file for printing\n";
const std::string kCannotOpenToWrite = "unable to open file to write\n";
const std::string kCannotWrite = "unable to write file\n";
const std::string kPrevious = "previous content\n";

// Two records: one with blanks in its names and a sold flag of 7, one with empty names.
const std::string kGoodFile =
    "2\n"
    "000000000011\nJohn Smith\n01/02/20\nAberdeen Angus\nf\n700\n300\n120\n12.3457\n05/06/21\n7\n"
    "650\n8024.71\n"
    "000000000012\n\n03/04/20\n\nm\n-5\n0\n0\n0\nunfilled\n0\n0\n1e+06\n";

std::vector<FarmAnimal> GoodFileRecords() {
  return {RecordBuilder()
              .Id("000000000011")
              .Supplier("John Smith")
              .Bought("01/02/20")
              .Breed("Aberdeen Angus")
              .Sex("f")
              .Cost(700)
              .WeightIn(300)
              .ProcessingCost(120)
              .PricePerKg(12.3457F)
              .Sold("05/06/21")
              .SoldFlag(7)
              .WeightOut(650)
              .GrossPrice(8024.71F)
              .Build(),
          RecordBuilder()
              .Id("000000000012")
              .Supplier("")
              .Bought("03/04/20")
              .Breed("")
              .Sex("m")
              .Cost(-5)
              .GrossPrice(1e6F)
              .Build()};
}

std::string WithCarriageReturns(const std::string& content) {
  std::string converted;
  for (const char c : content) {
    if (c == '\n') {
      converted += '\r';
    }
    converted += c;
  }
  return converted;
}

// The register after a good load of `records` into 5 slots: they, then empty slots.
RegisterState Loaded(const std::vector<FarmAnimal>& records) {
  RegisterState state;
  state.slots = records;
  while (state.slots.size() < 5) {
    state.slots.push_back(EmptyRecord());
  }
  state.count = static_cast<int>(records.size());
  return state;
}

// The register and the output after loading `content` into a sample register.
struct LoadResult {
  OperationRun run;
  RegisterState before;
  RegisterState after;
};

LoadResult LoadContent(const std::string& content) {
  SampleRegister sample;
  WriteFile("herd.txt", content);
  const RegisterState before = sample.State();
  const OperationRun run = sample.Load("herd.txt");
  return {run, before, sample.State()};
}

TEST(LoadFromFile, GoodFileReplacesTheWholeRegister) {
  const ScratchFolder folder;
  for (const std::string& content : {kGoodFile, WithCarriageReturns(kGoodFile)}) {
    const LoadResult load = LoadContent(content);
    EXPECT_EQ(load.run.result, 0);
    EXPECT_EQ(load.run.output, kAskName + kVerified);
    EXPECT_TRUE(load.after == Loaded(GoodFileRecords()));
  }
}

// The load printed `says` between the prompt and the verdict and left the register as it was.
void ExpectNothingLoaded(const LoadResult& load, const std::string& says) {
  EXPECT_EQ(load.run.result, 0);
  EXPECT_EQ(load.run.output, kAskName + says + kVerified);
  EXPECT_TRUE(load.after == load.before);
}

TEST(LoadFromFile, RefusedFileChangesNothing) {
  const ScratchFolder folder;
  const std::string firstRecordOnly = kGoodFile.substr(0, kGoodFile.find("000000000012"));
  std::string unreadableCost = kGoodFile;
  unreadableCost.replace(unreadableCost.find("700"), 3, "abc");
  std::string countZeroAfterBlankLine = "\n 0\n";
  countZeroAfterBlankLine += kGoodFile.substr(2);
  struct Case {
    std::string content;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"", kNoData},
      {" \n\n", kNoData},
      {"none\n", kNoData},
      {"0\n", kNoData},
      {countZeroAfterBlankLine, kNoData},
      {"6\n", kTooMany},
      {"99999999999\n", kTooMany},
      {"-1\n", kNotValid},
      {"-99999999999\n", kNotValid},
      {firstRecordOnly, kNotValid},
      {unreadableCost, kNotValid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    ExpectNothingLoaded(LoadContent(c.content), c.says);
  }
}

TEST(LoadFromFile, FileOfExactlyTheSizeFillsEverySlot) {
  const ScratchFolder folder;
  const std::string oneRecord = kGoodFile.substr(2, kGoodFile.find("000000000012") - 2);
  std::string content = "5\n";
  std::vector<FarmAnimal> records;
  for (int i = 0; i < 5; ++i) {
    content += oneRecord;
    records.push_back(GoodFileRecords()[0]);
  }
  const LoadResult load = LoadContent(content);
  EXPECT_EQ(load.run.output, kAskName + kVerified);
  EXPECT_TRUE(load.after == Loaded(records));
}

// Loads `content` cut after `length` bytes. Every value has to end before the file does, so only
// the whole file, or one that lacks just the line feed after its last carriage return, loads.
void ExpectCutFileRefusedOrLoadedWhole(const std::string& content, std::size_t length) {
  SCOPED_TRACE("cut at " + std::to_string(length));
  const LoadResult load = LoadContent(content.substr(0, length));
  const bool onlyLastLineFeedCut = length + 1 == content.size() && content.ends_with("\r\n");
  if (length == content.size() || onlyLastLineFeedCut) {
    EXPECT_EQ(load.run.output, kAskName + kVerified);
    EXPECT_TRUE(load.after == Loaded(GoodFileRecords()));
  } else {
    ExpectNothingLoaded(load, length == 0 ? kNoData : kNotValid);
  }
}

TEST(LoadFromFile, FileCutAtAnyByteIsRefusedOrLoadedWhole) {
  const ScratchFolder folder;
  for (const std::string& content : {kGoodFile, WithCarriageReturns(kGoodFile)}) {
    for (std::size_t length = 0; length <= content.size(); ++length) {
      ExpectCutFileRefusedOrLoadedWhole(content, length);
    }
  }
}

TEST(LoadFromFile, NameThatIsNoFileOrTooLongChangesNothing) {
  const ScratchFolder folder;
  fs::create_directory("folder");
  WriteFile("twenty__characters_", kGoodFile);  // what the too-long name would be if it were cut
  struct Case {
    std::string name;
    std::string output;
  };
  const std::vector<Case> cases = {
      {"absent.txt", kAskName + kCannotOpenToRead},
      {"folder", kAskName + kCannotOpenToRead},
      {"/proc/self/mem", kAskName + kCannotOpenToRead},  // there, but every read of it fails
      {"twenty__characters_x",
       kAskName + "That file name is too long, use at most 19 characters\n"},
  };
  SampleRegister sample;
  const RegisterState before = sample.State();
  for (const Case& c : cases) {
    const OperationRun run = sample.Load(c.name);
    EXPECT_EQ(run.result, 1) << c.name;
    EXPECT_EQ(run.output, c.output) << c.name;
    EXPECT_TRUE(sample.State() == before) << c.name;
  }
}

// A file up to 64 MiB is read (what follows the records is never looked at); a larger one is
// refused without being read.
TEST(LoadFromFile, FileAboveTheLargestHerdFileIsNotRead) {
  const ScratchFolder folder;
  for (const std::uintmax_t size : {kLargestHerdFile, kLargestHerdFile + 1}) {
    SampleRegister sample;
    WriteFile("herd.txt", kGoodFile);
    fs::resize_file("herd.txt", size);
    const RegisterState before = sample.State();
    const OperationRun run = sample.Load("herd.txt");
    if (size == kLargestHerdFile) {
      EXPECT_EQ(run.output, kAskName + kVerified);
      EXPECT_TRUE(sample.State() == Loaded(GoodFileRecords()));
    } else {
      EXPECT_EQ(run.output, kAskName + kNotValid + kVerified);
      EXPECT_TRUE(sample.State() == before);
    }
  }
}

TEST(LoadFromFile, NameOfNineteenCharactersIsTaken) {
  const ScratchFolder folder;
  WriteFile("nineteen_characters", kGoodFile);
  SampleRegister sample;
  EXPECT_EQ(sample.Load("nineteen_characters").output, kAskName + kVerified);
  EXPECT_TRUE(sample.State() == Loaded(GoodFileRecords()));
}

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

void ExpectFailedWriteKeepsThePreviousFile(const WritingOperation& operation, FailingStep step) {
  WriteFile("herd.txt", kPrevious);
  SampleRegister sample;
  FailingFileOperations failing(step);
  const FileOperationsBinding binding(failing);
  const OperationRun run = sample.Run(operation.run, "herd.txt");
  const std::string says =
      step == FailingStep::kCreate ? kCannotOpenToWrite : operation.afterOpening + kCannotWrite;
  EXPECT_EQ(run.output, operation.before + operation.ask + says);
  EXPECT_EQ(run.result, 1);
  EXPECT_EQ(ReadFile("herd.txt"), kPrevious);
  EXPECT_EQ(FolderListing(), std::vector<std::string>{"herd.txt"});
}

// A save or a report whose safe write fails at any step says so, and the previous file is as it
// was, with no temporary file beside it.
TEST(SaveAndReport, SayWhenTheWriteFailsAtAnyStep) {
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
TEST(SaveToFile, FolderThatCannotBeSyncedIsReported) {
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

TEST(SaveToFile, SaysAFolderCannotBeOpenedToWrite) {
  const ScratchFolder folder;
  fs::create_directory("folder");
  const OperationRun run = SampleRegister().Save("folder");
  EXPECT_EQ(run.output, kAskName + kCannotOpenToWrite);
  EXPECT_EQ(run.result, 1);
  EXPECT_TRUE(fs::is_directory("folder"));
  EXPECT_TRUE(fs::is_empty("folder"));
}

TEST(LastSaved, TellsWhetherASaveOrLoadAccountsForTheRegister) {
  const ScratchFolder folder;
  SampleRegister sample;
  FarmAnimal scratch;
  const std::string sampleText = sample.Text();
  EXPECT_FALSE(sample.herd.UnchangedSinceSaved(sample.count));
  EXPECT_FALSE(sample.herd.EqualsLastSaved(sample.count, sampleText));

  sample.Type("saved.txt\n", [&] { sample.herd.SaveToFile(sample.count); });
  EXPECT_TRUE(sample.herd.UnchangedSinceSaved(sample.count));
  EXPECT_TRUE(sample.herd.EqualsLastSaved(sample.count, sampleText));

  // The last member deleted and typed again as it was: changed, and changed back.
  const FarmAnimal third = sample.herd.SlotAt(2);
  sample.Type("\n000000000003\n", [&] { sample.herd.DeleteMember(&scratch, sample.count); });
  EXPECT_FALSE(sample.herd.UnchangedSinceSaved(sample.count));
  EXPECT_FALSE(sample.herd.EqualsLastSaved(sample.count, sample.Text()));
  FarmAnimal again = third;
  sample.Type("", [&] { sample.herd.InsertNewMember(&again, sample.count); });
  EXPECT_FALSE(sample.herd.UnchangedSinceSaved(sample.count));
  EXPECT_TRUE(sample.herd.EqualsLastSaved(sample.count, sample.Text()));

  // A save that fails accounts for nothing; a load accounts for what it loaded.
  sample.Type("\n000000000003\n", [&] { sample.herd.DeleteMember(&scratch, sample.count); });
  sample.Type("nofolder/saved.txt\n", [&] { sample.herd.SaveToFile(sample.count); });
  EXPECT_FALSE(sample.herd.UnchangedSinceSaved(sample.count));
  sample.Type("saved.txt\n", [&] { sample.herd.LoadFromFile(sample.count); });
  EXPECT_TRUE(sample.herd.UnchangedSinceSaved(sample.count));
  EXPECT_EQ(sample.Text(), sampleText);
}

}  // namespace
