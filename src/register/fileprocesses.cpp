#include "register/fileprocesses.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>

#include "console/console.h"
#include "register/record_table.h"
#include "storage/file_access.h"
#include "storage/file_name.h"
#include "storage/herd_file_text.h"
#include "storage/safe_file_write.h"

namespace {

// A longer name is refused rather than cut, so that no file of a shorter name is touched by
// mistake.
constexpr std::size_t kLongestFileName = 19;

constexpr std::string_view kNameTooLong = "That file name is too long, use at most 19 characters\n";
constexpr std::string_view kNoDataToSave =
    "There is no data in the container to save, return to main menu\n";

// Asks for a file name; none when the typed name is too long, which has been said then.
std::optional<std::string> AskFileName(std::string_view prompt) {
  Console& console = TheConsole();
  console.Out() << prompt;
  std::string name = console.ReadWord();
  if (name.size() > kLongestFileName) {
    console.Out() << kNameTooLong;
    return std::nullopt;
  }
  return name;
}

// False, once it has said so, when the file cannot be written at all.
bool ReadyToWrite(const SafeFileWrite& write) {
  if (!write.Opened()) {
    TheConsole().Out() << "unable to open file to write\n";
  }
  return write.Opened();
}

// Puts the content in the file's place; 1, once it has said so, when that failed.
int FinishWrite(SafeFileWrite& write, std::string_view content) {
  if (write.Commit(content) != CommitResult::kWritten) {
    TheConsole().Out() << "unable to write file\n";
    return 1;
  }
  return 0;
}

void SayWhyNothingWasLoaded(HerdFileVerdict verdict) {
  std::ostream& out = TheConsole().Out();
  switch (verdict) {
    case HerdFileVerdict::kNoData:
      out << "There is no data saved to file, return to your main menu\n";
      break;
    case HerdFileVerdict::kTooManyRecords:
      out << "The file holds more records than the container has slots, nothing was loaded\n";
      break;
    case HerdFileVerdict::kNotValid:
      out << "The file is not a valid herd data file, nothing was loaded\n";
      break;
    case HerdFileVerdict::kRecords: break;
  }
}

}  // namespace

Fileprocesses& Fileprocesses::operator=(const Fileprocesses& RHS) {
  if (this != &RHS) {
    AnimalContainer::operator=(RHS);
    saved_ = RHS.saved_;
  }
  return *this;
}

void Fileprocesses::ReplaceMembers(const std::vector<FarmAnimal>& records, Counter& CountFilled) {
  Slots().Replace(records);
  CountFilled.SetCounter(static_cast<int>(records.size()));
}

// The file is only replaced once the whole new content has been written, so an empty register or
// a failed write leaves the previous file as it was.
int Fileprocesses::SaveToFile(Counter& CountFilled) {
  const std::optional<std::string> name = AskFileName("enter the name of your file\n");
  if (!name) {
    return 1;
  }
  SafeFileWrite write(PathFromUtf8(*name));
  if (!ReadyToWrite(write)) {
    return 1;
  }
  VerifyCount(CountFilled);
  if (CountFilled.GetCounter() == 0) {
    TheConsole().Out() << kNoDataToSave;
    return 0;
  }
  const std::string text = HerdFileText(Members(CountFilled));
  const int status = FinishWrite(write, text);
  if (status == 0) {
    RememberSaved(CountFilled, text);
  }
  return status;
}

// The register changes only when the whole file is good and no member never saved would be lost
// (the watcher keeps them first, or refuses); then it holds exactly the file's records.
int Fileprocesses::LoadFromFile(Counter& CountFilled) {
  const std::optional<std::string> name = AskFileName("enter the name of your file\n");
  if (!name) {
    return 1;
  }
  // A file that is there but cannot be read through (a device error) is one that cannot be
  // opened for reading; one too large to be a herd data file is not read at all.
  FileReading file(PathFromUtf8(*name), kLargestHerdFile);
  HerdFileContent content = ReadHerdFile(file.Stream(), GetSize());
  if (file.Problem() == ReadProblem::kTooLarge) {
    content = {HerdFileVerdict::kNotValid, {}};
  } else if (file.Problem() != ReadProblem::kNone) {
    TheConsole().Out() << "problem opening file for reading\n";
    return 1;
  }
  if (content.verdict != HerdFileVerdict::kRecords) {
    SayWhyNothingWasLoaded(content.verdict);
  } else if (!MayBeReplaced(*name, content.records)) {
    TheConsole().Out() << "The members not saved could not be kept, nothing was loaded: "
                          "save them with option 12 first\n";
  } else {
    ReplaceMembers(content.records, CountFilled);
    // The staged records' memory is let go of before the text is made (clear() would keep it).
    std::vector<FarmAnimal>().swap(content.records);
    RememberSaved(CountFilled, HerdFileText(Members(CountFilled)));
  }
  VerifyCount(CountFilled);
  return 0;
}

bool Fileprocesses::MayBeReplaced(std::string_view fileName, MemberView records) {
  return watcher_ == nullptr ||
         watcher_->BeforeReplacedByLoading(fileName, records) == Replacement::kMayGoOn;
}

void Fileprocesses::RememberSaved(const Counter& CountFilled, std::string_view herdFileText) {
  saved_ = SavedState{Revision(), CountFilled.GetCounter(), TextFingerprint(herdFileText)};
}

bool Fileprocesses::UnchangedSinceSaved(const Counter& CountFilled) const {
  return saved_ && saved_->revision == Revision() && saved_->count == CountFilled.GetCounter();
}

bool Fileprocesses::EqualsLastSaved(const Counter& CountFilled,
                                    std::string_view herdFileText) const {
  return UnchangedSinceSaved(CountFilled) || (saved_ && saved_->text.Matches(herdFileText));
}

int Fileprocesses::PrintAsReport(Counter& CountFilled) {
  VerifyCount(CountFilled);
  if (CountFilled.GetCounter() == 0) {
    TheConsole().Out() << kNoDataToSave;
    return 0;
  }
  const std::optional<std::string> name = AskFileName("enter the name of your file for printing\n");
  if (!name) {
    return 1;
  }
  SafeFileWrite write(PathFromUtf8(*name));
  if (!ReadyToWrite(write)) {
    return 1;
  }
  return FinishWrite(write, ReportText(Members(CountFilled)));
}
