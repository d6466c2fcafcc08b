// How the register tells a watcher that it changed, and whether a save or load accounts for it:
// what the recovery copy relies on to be written when needed and only then.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "file_test_support.h"
#include "storage/herd_file_text.h"

namespace {

// A register of 5 slots holding the three sample members.
struct Sample {
  Sample() {
    const ConsoleCapture quiet;
    herd.Fillcontainer(count);
  }

  // Runs an operation with `typed` as its console input; an input that ends part way abandons
  // the operation, as the dialogue does.
  void Run(const std::string& typed, const std::function<void()>& operation) const {
    const ConsoleCapture console(typed);
    try {
      operation();
    } catch (const ConsoleInputEnded&) {
      // the operation is abandoned where the input ended
    }
  }

  [[nodiscard]] std::string Text() const { return HerdFileText(herd.Members(count)); }

  ProcessClass herd{5};
  Counter count;
};

const std::string kNewMember = "\n000000000009\n10\nMary Byrne\n01/03/24\n250\nf\nHereford\n0\n";

TEST(RegisterRevision, MovesWithEveryChangeAndWithNothingElse) {
  const ScratchFolder folder;
  WriteFile("one.txt",
            "1\n000000000007\nAnn\n01/01/24\nAngus\nf\n1\n2\n3\n4.5\nunfilled\n0\n0\n0\n");
  struct Case {
    std::string name;
    std::string typed;
    std::function<void(Sample&)> operation;
    bool changes;
  };
  FarmAnimal scratch;
  const std::vector<Case> cases = {
      {"create", kNewMember, [&](Sample& s) { s.herd.CreateNewMember(&scratch, s.count); }, true},
      {"delete", "\n000000000002\n", [&](Sample& s) { s.herd.DeleteMember(&scratch, s.count); },
       true},
      {"amend, the ID only", "\n000000000002\n1\n000000000008\n",
       [&](Sample& s) { s.herd.Amend(&scratch, s.count); }, true},
      {"load", "one.txt\n", [](Sample& s) { s.herd.LoadFromFile(s.count); }, true},
      {"create refused as a duplicate", "\n000000000002\n10\nAnn\n01/03/24\n250\nf\nAngus\n0\n",
       [&](Sample& s) { s.herd.CreateNewMember(&scratch, s.count); }, false},
      {"delete of an unknown ID", "\n000000000005\n",
       [&](Sample& s) { s.herd.DeleteMember(&scratch, s.count); }, false},
      {"amend not confirmed, input ended", "\n000000000002\n0\n",
       [&](Sample& s) { s.herd.Amend(&scratch, s.count); }, false},
      {"search", "\n000000000002\n", [&](Sample& s) { s.herd.search(&scratch, s.count); }, false},
      {"display", "", [](Sample& s) { s.herd.DisplayContainerMembers(s.count); }, false},
      {"save", "saved.txt\n", [](Sample& s) { s.herd.SaveToFile(s.count); }, false},
      {"report", "report.txt\n", [](Sample& s) { s.herd.PrintAsReport(s.count); }, false},
      {"total", "1\nMary Byrne\n", [](Sample& s) { s.herd.TotalCostbySupplierName(s.count); },
       false},
      {"load of a file that is not there", "none.txt\n",
       [](Sample& s) { s.herd.LoadFromFile(s.count); }, false},
  };
  for (const Case& c : cases) {
    Sample sample;
    const std::uint64_t before = sample.herd.Revision();
    const std::string text = sample.Text();
    sample.Run(c.typed, [&] { c.operation(sample); });
    EXPECT_EQ(sample.herd.Revision() != before, c.changes) << c.name;
    EXPECT_EQ(sample.Text() != text, c.changes) << c.name;
  }
}

// An amendment reaches the slot value by value, so that a copy made while the next value is
// being typed holds the ones typed so far.
TEST(RegisterRevision, AnAmendmentIsInTheSlotAsEachValueIsTyped) {
  Sample sample;
  FarmAnimal scratch;
  const std::string upToCost = "\n000000000002\n1\n000000000042\n777\n";
  std::uint64_t before = sample.herd.Revision();
  sample.Run(upToCost, [&] { sample.herd.Amend(&scratch, sample.count); });
  EXPECT_NE(sample.herd.Revision(), before);
  EXPECT_EQ(sample.herd.SlotAt(1).getAnimalid(), "000000000042");
  EXPECT_EQ(sample.herd.SlotAt(1).getCost(), 777);
  EXPECT_EQ(sample.herd.SlotAt(1).getSupplierName(), "jpalderton");

  before = sample.herd.Revision();
  sample.Run("\n000000000042\n1\n000000000042\n777\nTom Walsh\n",
             [&] { sample.herd.Amend(&scratch, sample.count); });
  EXPECT_NE(sample.herd.Revision(), before);
  EXPECT_EQ(sample.herd.SlotAt(1).getSupplierName(), "Tom Walsh");
}

TEST(LastSaved, TellsWhetherASaveOrLoadAccountsForTheRegister) {
  const ScratchFolder folder;
  Sample sample;
  FarmAnimal scratch;
  const std::string sampleText = sample.Text();
  EXPECT_FALSE(sample.herd.UnchangedSinceSaved(sample.count));
  EXPECT_FALSE(sample.herd.EqualsLastSaved(sample.count, sampleText));

  sample.Run("saved.txt\n", [&] { sample.herd.SaveToFile(sample.count); });
  EXPECT_TRUE(sample.herd.UnchangedSinceSaved(sample.count));
  EXPECT_TRUE(sample.herd.EqualsLastSaved(sample.count, sampleText));

  // The last member deleted and typed again as it was: changed, and changed back.
  const FarmAnimal third = sample.herd.SlotAt(2);
  sample.Run("\n000000000003\n", [&] { sample.herd.DeleteMember(&scratch, sample.count); });
  EXPECT_FALSE(sample.herd.UnchangedSinceSaved(sample.count));
  EXPECT_FALSE(sample.herd.EqualsLastSaved(sample.count, sample.Text()));
  FarmAnimal again = third;
  sample.Run("", [&] { sample.herd.InsertNewMember(&again, sample.count); });
  EXPECT_FALSE(sample.herd.UnchangedSinceSaved(sample.count));
  EXPECT_TRUE(sample.herd.EqualsLastSaved(sample.count, sample.Text()));

  // A save that fails accounts for nothing; a load accounts for what it loaded.
  sample.Run("\n000000000003\n", [&] { sample.herd.DeleteMember(&scratch, sample.count); });
  sample.Run("nofolder/saved.txt\n", [&] { sample.herd.SaveToFile(sample.count); });
  EXPECT_FALSE(sample.herd.UnchangedSinceSaved(sample.count));
  sample.Run("saved.txt\n", [&] { sample.herd.LoadFromFile(sample.count); });
  EXPECT_TRUE(sample.herd.UnchangedSinceSaved(sample.count));
  EXPECT_EQ(sample.Text(), sampleText);
}

}  // namespace
