// Feeds the fuzzer's bytes to import as a CSV file. Import is all or nothing: either it writes a
// herd data file that the load of the main menu takes whole, holding exactly the rows it read,
// or it fails and leaves nothing behind.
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

// Loads the file as main-menu option 2 does, into a register of the largest size.
void RequireLoadedWhole(const std::vector<FarmAnimal>& records) {
  ProcessClass herd(kHerdCapacity);
  Counter count;
  std::istringstream typed("herd.txt\n");
  const QuietConsole console(typed);
  herd.LoadFromFile(count);
  Require(count.GetCounter() == std::ssize(records));
  for (int slot = 0; slot < count.GetCounter(); ++slot) {
    Require(herd.SlotAt(slot) == records[static_cast<std::size_t>(slot)]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzFolder folder;
  FuzzFolder::Empty();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::ofstream("list.csv", std::ios::binary).write(text.data(), std::ssize(text));

  DiscardingBuffer discard;
  std::ostream quiet(&discard);
  const int status = ImportCsvFile("list.csv", "herd.txt", false, quiet, quiet);
  const HerdImport expected = ImportHerdCsv(text);
  if (status != 0) {
    Require(!expected.refusals.empty());
    Require(FolderNames() == std::vector<std::string>{"list.csv"});
    return 0;
  }
  Require(expected.refusals.empty() && !expected.records.empty());
  RequireLoadedWhole(expected.records);
  return 0;
}
