// Feeds the fuzzer's bytes to import as a CSV file. Import is all or nothing: either it writes a
// herd data file that the load of the main menu takes whole, holding exactly the rows it read,
// each of them a record typed entry would take, or it fails and leaves nothing behind. A first
// byte of 1, 2 or 3 turns the rest into UTF-16 (little or big endian) or CR line ends first, so
// that mutations reach every reader of the text, not only those of the seeds.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/csv_import.h"
#include "exchange/herd_exchange.h"
#include "fuzz_folder.h"
#include "quiet_console.h"
#include "records/herd_rules.h"
#include "register/containers.h"
#include "storage/herd_file_text.h"
#include "text/utf8.h"
#include "text_forms.h"

namespace {

void Require(bool holds) {
  if (!holds) {
    std::abort();
  }
}

std::vector<std::string> FolderNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// Loads the file as main-menu option 2 does, into a register of the largest size: it holds the
// records import read, as the herd data file keeps them (prices to six significant digits).
void RequireLoadedWhole(const std::vector<FarmAnimal>& records) {
  ProcessClass herd(kHerdCapacity);
  Counter count;
  std::istringstream typed("herd.txt\n");
  const QuietConsole console(typed);
  herd.LoadFromFile(count);
  Require(count.GetCounter() == std::ssize(records));
  std::vector<FarmAnimal> loaded;
  for (int slot = 0; slot < count.GetCounter(); ++slot) {
    loaded.push_back(herd.SlotAt(slot));
  }
  Require(HerdFileText(loaded) == HerdFileText(records));
}

// Every record is one typed entry could have made.
void RequireTypedForm(const FarmAnimal& record) {
  Require(FarmAnimal::CheckIfAnimalIdIsValid(record.getAnimalid()));
  Require(FarmAnimal::CheckIfStringIsValid(record.getSupplierName()));
  Require(FarmAnimal::CheckIfStringIsValid(record.getBreed()));
  Require(FarmAnimal::CheckIfDateIsValid(record.getBoughtDate()));
  Require(FarmAnimal::CheckIfSexIsValid(record.getSex()));
  Require(IsUnsold(record) || FarmAnimal::CheckIfDateIsValid(record.getSellDate()));
}

// One screenful of notices at most: every one of them while they fit, else fewer lines, which
// leave out fewer notices than there are.
void RequireFewShown(const NoticeList& notices) {
  const NoticeList::Shown shown = notices.Lines();
  Require(shown.lines.size() <= NoticeList::kShownLines);
  Require(shown.left < notices.size() || notices.empty());
  Require(notices.size() > NoticeList::kShownLines ||
          (shown.lines.size() == notices.size() && shown.left == 0));
}

// What import said: valid UTF-8 without a byte that steers a terminal, one screenful of findings
// at most (and the count of the rest), then, when `refused`, that nothing was written.
void RequireSafeMessages(const std::string& messages, bool refused) {
  Require(IsValidUtf8(messages));
  Require(std::ranges::none_of(messages, [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20U && c != '\n') || byte == 0x7FU;
  }));
  Require(messages.find("\xC2\x9B") == std::string::npos);  // a C1 control
  const auto lines = std::ranges::count(messages, '\n');
  Require(lines <= static_cast<std::ptrdiff_t>(FindingList::kShownFindings) + 2);
  Require(!refused || messages.ends_with("nothing was written to herd.txt\n"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzFolder folder;
  FuzzFolder::Empty();
  const std::string text = Transformed(std::string_view(reinterpret_cast<const char*>(data), size));
  std::ofstream("list.csv", std::ios::binary).write(text.data(), std::ssize(text));

  DiscardingBuffer discard;
  std::ostream quiet(&discard);
  std::ostringstream messages;
  const int status = ImportHerdListFile("list.csv", "herd.txt", {}, quiet, messages);
  RequireSafeMessages(messages.str(), status != 0);
  if (status != 0) {
    Require(FolderNames() == std::vector<std::string>{"list.csv"});
    return 0;
  }
  // Read again without files, for the records the herd data file must hold.
  const HerdImport expected = ImportHerdList(text, "list.csv", std::nullopt);
  RequireFewShown(expected.notices);
  Require(expected.refusals.empty() && !expected.records.empty());
  std::ranges::for_each(expected.records, RequireTypedForm);
  RequireLoadedWhole(expected.records);
  return 0;
}
