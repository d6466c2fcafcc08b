#include "recovery/herd_recover.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <ctime>
#include <filesystem>
#include <iomanip>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "command/command_files.h"
#include "records/farm_animal.h"
#include "recovery/recovery_copies.h"
#include "recovery/saved_form.h"
#include "storage/file_access.h"
#include "storage/file_name.h"
#include "storage/herd_file_text.h"
#include "storage/session_lock.h"
#include "storage/state_folder.h"
#include "text/number_text.h"
#include "text/safe_text.h"

namespace fs = std::filesystem;

namespace {

// How the listing shows a copy's times: to the minute, or to the second where the minute would
// not tell two copies apart.
enum class Precision { kMinute, kSecond };

// The moment as local time; "at an unknown time" for none, and for a moment that is no time a
// calendar of years of four digits shows (a side file may say anything).
std::string TimeText(std::optional<std::time_t> moment, Precision precision) {
  constexpr int kLastYear = 9999 - 1900;
  const std::optional<std::tm> local = moment ? LocalTime(*moment) : std::nullopt;
  if (!local || local->tm_year < -1900 || local->tm_year > kLastYear) {
    return "at an unknown time";
  }
  std::array<char, 32> text{};
  const char* form = precision == Precision::kSecond ? "%Y-%m-%d %H:%M:%S" : "%Y-%m-%d %H:%M";
  const std::size_t length = std::strftime(text.data(), text.size(), form, &*local);
  return {text.data(), length};
}

std::string MembersText(std::optional<int> members) {
  if (!members) {
    return "unreadable";
  }
  return std::to_string(*members) + (*members == 1 ? " member" : " members");
}

// A copy's number as typed: a whole number from 1.
std::optional<std::size_t> CopyNumber(std::string_view typed) {
  const std::optional<std::size_t> number = WholeFromText<std::size_t>(typed);
  return number && *number != 0 ? number : std::nullopt;
}

// What the listing says of a copy's session.
std::string_view SessionText(SessionState session) {
  switch (session) {
    case SessionState::kEnded: break;
    case SessionState::kRunning: return ", still running";
    case SessionState::kUnknown: return ", may still be running";
  }
  return "";
}

// What the listing says of a copy, after its number.
std::string CopyText(const RecoveryCopy& copy, Precision precision) {
  return "started " + TimeText(copy.files.started, precision) + ", last changed " +
         TimeText(copy.lastChanged, precision) + ", " + MembersText(copy.members) +
         (copy.replacedBy.empty() ? "" : ", replaced by loading " + SafeText(copy.replacedBy)) +
         std::string(SessionText(copy.session));
}

// The records of a copy as option 2 reads them; none when it cannot be read so.
std::optional<std::vector<FarmAnimal>> CopyRecords(const std::string& text) {
  HerdFileContent content = CopyContent(text);
  if (content.verdict != HerdFileVerdict::kRecords) {
    return std::nullopt;
  }
  return std::move(content.records);
}

// The first animal of `one` that `other` holds not at all or, with `same`, holds otherwise.
const FarmAnimal* FirstNotIn(const std::vector<FarmAnimal>& one,
                             const std::vector<FarmAnimal>& other, bool same) {
  for (const FarmAnimal& animal : one) {
    const auto found = std::ranges::find(other, animal.getAnimalid(), &FarmAnimal::getAnimalid);
    if (found == other.end() ? !same : same && !(*found == animal)) {
      return &animal;
    }
  }
  return nullptr;
}

// What tells copy `one` from copy `other`, listed as number `otherNumber`, when the listing would
// say the same of both: that they hold the same, or an animal that one holds and the other does
// not, or holds otherwise. Empty when a copy cannot be read.
std::string Difference(const fs::path& one, const fs::path& other, std::size_t otherNumber) {
  const FileText oneText = ReadRegularFile(one, kLargestHerdFile);
  const FileText otherText = ReadRegularFile(other, kLargestHerdFile);
  if (oneText.problem != ReadProblem::kNone || otherText.problem != ReadProblem::kNone) {
    return {};
  }
  const std::string copy = "copy " + std::to_string(otherNumber);
  if (oneText.text == otherText.text) {
    return ", the same as " + copy;
  }
  const auto oneRecords = CopyRecords(oneText.text);
  const auto otherRecords = CopyRecords(otherText.text);
  if (oneRecords && otherRecords) {
    const auto animal = [](const FarmAnimal* found) { return SafeText(found->getAnimalid()); };
    if (const FarmAnimal* found = FirstNotIn(*oneRecords, *otherRecords, false)) {
      return ", holds animal " + animal(found) + ", which " + copy + " does not";
    }
    if (const FarmAnimal* found = FirstNotIn(*otherRecords, *oneRecords, false)) {
      return ", lacks animal " + animal(found) + ", which " + copy + " holds";
    }
    if (const FarmAnimal* found = FirstNotIn(*oneRecords, *otherRecords, true)) {
      return ", holds animal " + animal(found) + " otherwise than " + copy;
    }
  }
  return ", not the same as " + copy;
}

// The index of another copy that `texts` says the same of; none when there is none.
std::optional<std::size_t> SameText(const std::vector<std::string>& texts, std::size_t index) {
  for (std::size_t other = 0; other < texts.size(); ++other) {
    if (other != index && texts[other] == texts[index]) {
      return other;
    }
  }
  return std::nullopt;
}

// What the listing says of each copy: its times to the minute, or to the second where two copies
// would read the same, and where even that would, what tells them apart.
std::vector<std::string> CopyTexts(const std::vector<RecoveryCopy>& copies) {
  std::vector<std::string> byMinute;
  byMinute.reserve(copies.size());
  for (const RecoveryCopy& copy : copies) {
    byMinute.push_back(CopyText(copy, Precision::kMinute));
  }
  std::vector<std::string> texts = byMinute;
  for (std::size_t index = 0; index < copies.size(); ++index) {
    if (SameText(byMinute, index)) {
      texts[index] = CopyText(copies[index], Precision::kSecond);
    }
  }
  const std::vector<std::string> bySecond = texts;
  for (std::size_t index = 0; index < copies.size(); ++index) {
    if (const std::optional<std::size_t> other = SameText(bySecond, index)) {
      texts[index] += Difference(copies[index].files.copy, copies[*other].files.copy, *other + 1);
    }
  }
  return texts;
}

int ListCopies(const fs::path& folder, std::ostream& out) {
  const std::vector<RecoveryCopy> copies = FindCopies(folder);
  if (copies.empty()) {
    out << "no recovery copies\n";
    return kCommandDone;
  }
  out << "Recovery copies of unsaved work in " << Shown(folder) << ", newest first:\n";
  const auto width = static_cast<int>(std::to_string(copies.size()).size());
  const std::vector<std::string> texts = CopyTexts(copies);
  for (std::size_t index = 0; index < copies.size(); ++index) {
    out << "  " << std::setw(width) << index + 1 << "  " << texts[index] << '\n';
  }
  out << "herd recover N HERDFILE writes copy N as a herd data file; "
         "herd recover --discard N deletes it\n";
  return kCommandDone;
}

// The files of copy `number`, its session ended and its lock held by `lock`; none when there is
// no such copy or its session still runs, which has been said on `err`.
std::optional<CopyFiles> TakeCopy(const fs::path& folder, std::size_t number, SessionLock& lock,
                                  std::ostream& err) {
  const std::vector<RecoveryCopy> copies = FindCopies(folder);
  if (number > copies.size()) {
    err << "recovery copy " << number << ": there is no such copy ("
        << (copies.empty() ? std::string("there are none")
                           : "`herd recover` lists " + std::to_string(copies.size()))
        << ")\n";
    return std::nullopt;
  }
  const CopyFiles& files = copies[number - 1].files;
  switch (TakeEndedSession(files, lock)) {
    case SessionState::kEnded: return files;
    case SessionState::kRunning:
      err << "recovery copy " << number << ": its session is still running; quit it first\n";
      break;
    case SessionState::kUnknown:
      err << "recovery copy " << number << ": its lock file " << Shown(files.lock)
          << " cannot be opened, so whether its session still runs cannot be told\n";
      break;
  }
  return std::nullopt;
}

// Deletes the copy once it is dealt with; false, once said, when it could not be.
bool DeleteCopy(const CopyFiles& files, SessionLock& lock, std::size_t number, std::ostream& out,
                std::ostream& err) {
  if (!DeleteEndedSession(files, lock)) {
    err << "recovery copy " << number << ": " << Shown(files.copy) << " could not be deleted\n";
    return false;
  }
  out << "recovery copy " << number << " is deleted\n";
  return true;
}

// True, once said, when the herd data file would be written in the folder of the copies, where
// it could take the place of another copy, or be deleted as one.
bool RefuseInStateFolder(const fs::path& herdFile, const fs::path& folder, std::ostream& err) {
  if (!LeadsInto(herdFile, folder)) {
    return false;
  }
  err << Shown(herdFile) << ": is in " << Shown(folder)
      << ", the folder of the recovery copies; write the copy to a file outside it\n";
  return true;
}

int WriteCopyAsHerdFile(const fs::path& folder, std::size_t number, const fs::path& herdFile,
                        Existing existing, std::ostream& out, std::ostream& err) {
  if (RefuseInStateFolder(herdFile, folder, err) || RefuseExisting(herdFile, existing, err)) {
    return kCommandFailed;
  }
  SessionLock lock;
  const std::optional<CopyFiles> files = TakeCopy(folder, number, lock, err);
  if (!files || RefuseSameFile(files->copy, herdFile, err)) {
    return kCommandFailed;
  }
  const std::optional<std::string> text = ReadWholeFile(files->copy, kLargestHerdFile, err);
  if (!text) {
    return kCommandFailed;
  }
  const SavedForm saved = AsSaved(*text);
  if (!saved.wrong.empty()) {
    err << "recovery copy " << number << ": " << Shown(files->copy) << ' ' << saved.wrong
        << "; nothing was written\n";
    return kCommandFailed;
  }
  if (!WriteFileSafely(herdFile, saved.text, existing, err)) {
    return kCommandFailed;
  }
  ReportWritten(out, herdFile, saved.records);
  return DeleteCopy(*files, lock, number, out, err) ? kCommandDone : kCommandFailed;
}

int DiscardCopy(const fs::path& folder, std::size_t number, std::ostream& out, std::ostream& err) {
  SessionLock lock;
  const std::optional<CopyFiles> files = TakeCopy(folder, number, lock, err);
  if (!files) {
    return kCommandFailed;
  }
  return DeleteCopy(*files, lock, number, out, err) ? kCommandDone : kCommandFailed;
}

// The mistake in how the command was called; none when it was called in one of its forms.
std::optional<std::string> Mistake(const CommandCall& call) {
  const std::size_t operands = call.operands.size();
  if (call.Has(kDiscardOption)) {
    if (call.Has(kReplaceOption)) {
      return "recover --discard deletes a copy and takes no --replace";
    }
    if (operands != 1) {
      return "recover --discard takes the number of one copy";
    }
  } else if (operands == 1 || operands > 2 || (operands == 0 && call.Has(kReplaceOption))) {
    return "recover takes the number of a copy and a herd data file";
  }
  if (operands > 0 && !CopyNumber(call.operands[0])) {
    return "\"" + SafeText(call.operands[0]) + "\" is not the number of a recovery copy";
  }
  return std::nullopt;
}

}  // namespace

int RunRecover(const CommandCall& call) {
  if (const std::optional<std::string> mistake = Mistake(call)) {
    return call.mistyped(*mistake);
  }
  const std::optional<fs::path> folder = HerdStateFolder();
  if (!folder) {
    call.err << "herd: there is no folder for recovery copies: " << StateFolderVariables() << '\n';
    return kCommandFailed;
  }
  const OwnFolder found = PrepareOwnFolder(*folder, false);
  if (IsOthersFolder(found)) {
    call.err << "herd: " << Shown(*folder) << ' ' << FolderProblem(found)
             << ", so it is not used for recovery copies\n";
    return kCommandFailed;
  }
  if (call.operands.empty()) {
    return ListCopies(*folder, call.out);
  }
  const std::size_t number = *CopyNumber(call.operands[0]);
  if (call.Has(kDiscardOption)) {
    return DiscardCopy(*folder, number, call.out, call.err);
  }
  const Existing existing = call.Has(kReplaceOption) ? Existing::kReplace : Existing::kKeep;
  return WriteCopyAsHerdFile(*folder, number, PathFromUtf8(call.operands[1]), existing, call.out,
                             call.err);
}
