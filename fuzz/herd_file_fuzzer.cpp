// Feeds the fuzzer's bytes to the loader as a herd data file (the first byte chooses the register
// size). A load must change all or nothing: either the register is exactly as before, or it
// holds the file's records with every later slot empty, and saving and loading it again is stable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "fuzz_folder.h"
#include "quiet_console.h"
#include "records/herd_rules.h"
#include "register/containers.h"

namespace {

constexpr int kSizes = 12;

// Runs one operation with `typed` as the console input and the output discarded.
template <typename Operation>
void WithConsole(const std::string& typed, Operation operation) {
  std::istringstream in(typed);
  const QuietConsole console(in);
  operation();
}

std::vector<FarmAnimal> Slots(const ProcessClass& herd) {
  std::vector<FarmAnimal> slots;
  for (int slot = 0; slot < herd.GetSize(); ++slot) {
    slots.push_back(herd.SlotAt(slot));
  }
  return slots;
}

void Require(bool holds) {
  if (!holds) {
    std::abort();
  }
}

// The record count a herd data file starts with, read as the loader reads it.
int DeclaredCount(const std::uint8_t* data, std::size_t size) {
  std::istringstream file(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  int count = 0;
  file >> count;
  return count;
}

// A name or breed line ending in a carriage return loses it on the next load, as a line end.
bool AnyLineEndsInCarriageReturn(const ProcessClass& herd) {
  for (int slot = 0; slot < herd.GetSize(); ++slot) {
    for (const std::string& line :
         {herd.SlotAt(slot).getSupplierName(), herd.SlotAt(slot).getBreed()}) {
      if (!line.empty() && line.back() == '\r') {
        return true;
      }
    }
  }
  return false;
}

void RequireEmptyTail(const ProcessClass& herd, int count) {
  FarmAnimal empty;
  ResetToEmptySlot(empty);
  for (int slot = count; slot < herd.GetSize(); ++slot) {
    Require(herd.SlotAt(slot) == empty);
  }
}

// Saves `herd` and loads the file into a fresh register of the same size.
std::vector<FarmAnimal> SavedAndLoaded(ProcessClass& herd, Counter& count,
                                       const std::string& name) {
  WithConsole(name + "\n", [&] { herd.SaveToFile(count); });
  ProcessClass again(herd.GetSize());
  Counter againCount;
  WithConsole(name + "\n", [&] { again.LoadFromFile(againCount); });
  return Slots(again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  static const FuzzFolder folder;
  FuzzFolder::Empty();
  std::ofstream("herd.txt", std::ios::binary)
      .write(reinterpret_cast<const char*>(data) + 1, static_cast<std::streamsize>(size - 1));

  ProcessClass herd(data[0] % kSizes);
  Counter count;
  WithConsole("", [&] { herd.Fillcontainer(count); });
  const std::vector<FarmAnimal> before = Slots(herd);
  const int countBefore = count.GetCounter();

  WithConsole("herd.txt\n", [&] { herd.LoadFromFile(count); });
  if (Slots(herd) == before) {
    Require(count.GetCounter() == countBefore);
    return 0;
  }
  // Loaded: the file's records fill the first slots and every later slot is empty.
  const int loadedRecords = DeclaredCount(data, size);
  Require(loadedRecords >= 1 && loadedRecords <= herd.GetSize());
  RequireEmptyTail(herd, loadedRecords);
  if (count.GetCounter() == loadedRecords && !AnyLineEndsInCarriageReturn(herd)) {
    // Every record is a member, so all are saved; after one save and load nothing changes more.
    const std::vector<FarmAnimal> once = SavedAndLoaded(herd, count, "first.txt");
    ProcessClass reloaded(herd.GetSize());
    Counter reloadedCount;
    WithConsole("first.txt\n", [&] { reloaded.LoadFromFile(reloadedCount); });
    Require(SavedAndLoaded(reloaded, reloadedCount, "second.txt") == once);
  }
  return 0;
}
