#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "console_capture.h"
#include "file_test_support.h"
#include "record_helpers.h"
#include "register/containers.h"

namespace {

// The register keeps its member count and its ID look-up up to date instead of scanning the
// slots; whatever happened to the slots, both must answer exactly as a scan would.
void ExpectTheAnswersOfAScan(ProcessClass& herd, Counter& count, const std::string& step) {
  int filled = 0;
  std::vector<std::string> ids = {"000000000077"};
  for (int slot = 0; slot < herd.GetSize(); ++slot) {
    ids.push_back(herd.SlotAt(slot).getAnimalid());
    filled += ids.back() == "0" ? 0 : 1;
  }
  const ConsoleCapture quiet;
  Counter verified(count);
  herd.VerifyCount(verified);
  EXPECT_EQ(verified.GetCounter(), filled) << step;

  const int members = std::clamp(count.GetCounter(), 0, herd.GetSize());
  for (const std::string& id : ids) {
    std::optional<int> first;
    for (int slot = members - 1; slot >= 0; --slot) {
      first = herd.SlotAt(slot).getAnimalid() == id ? slot : first;
    }
    FarmAnimal wanted = RecordWithId(id);
    bool present = false;
    const int found = herd.search(&wanted, &present, count);
    EXPECT_EQ(present, first.has_value()) << step << ": " << id;
    EXPECT_EQ(found, first.value_or(0)) << step << ": " << id;
  }
}

// What the amendment dialogue takes after the menu choice: the member, yes, then new details.
std::string AmendTyping(const std::string& member, const std::string& newId) {
  return "\n" + member + "\n1\n" + newId + "\n800\nJoe\n01/01/23\n300\nm\nDexter\n0\n";
}

TEST(RegisterLookup, AnswersAsAScanAfterEveryKindOfChange) {
  const ScratchFolder folder;
  ProcessClass herd(6);
  Counter count;
  ExpectTheAnswersOfAScan(herd, count, "new");

  {
    const ConsoleCapture quiet;
    herd.Fillcontainer(count);
  }
  ExpectTheAnswersOfAScan(herd, count, "sample fill");

  // Members beyond the count, and one ID both below and beyond it.
  count.SetCounter(1);
  ExpectTheAnswersOfAScan(herd, count, "count lowered");
  {
    const ConsoleCapture quiet;
    FarmAnimal record = RecordWithId("000000000003");
    herd.InsertNewMember(&record, count);
  }
  ExpectTheAnswersOfAScan(herd, count, "insert over a member beyond the count");

  FarmAnimal scratch = EmptyRecord();
  {
    const ConsoleCapture typed("\n000000000003\n");
    herd.DeleteMember(&scratch, count);
  }
  ExpectTheAnswersOfAScan(herd, count, "delete of a duplicated ID");
  {
    const ConsoleCapture typed(AmendTyping("000000000001", "000000000008"));
    herd.Amend(&scratch, count);
  }
  ASSERT_EQ(herd.SlotAt(0).getAnimalid(), "000000000008");
  ExpectTheAnswersOfAScan(herd, count, "amend to a new ID");
  // Empty slots below the count: the empty-slot ID is then found there.
  count.SetCounter(5);
  ExpectTheAnswersOfAScan(herd, count, "count raised over empty slots");

  {
    const ConsoleCapture typed("herd.txt\n");
    herd.SaveToFile(count);
  }
  ProcessClass loaded(4);
  Counter loadedCount;
  {
    const ConsoleCapture quiet;
    loaded.Fillcontainer(loadedCount);
  }
  {
    const ConsoleCapture typed("herd.txt\n");
    loaded.LoadFromFile(loadedCount);
  }
  ASSERT_EQ(loadedCount.GetCounter(), 2);
  ExpectTheAnswersOfAScan(loaded, loadedCount, "load over the sample data");

  ProcessClass copied(herd);
  ExpectTheAnswersOfAScan(copied, count, "copy");
  const ProcessClass empty(3);
  herd = empty;
  ExpectTheAnswersOfAScan(herd, count, "assignment of an empty register");
}

}  // namespace
