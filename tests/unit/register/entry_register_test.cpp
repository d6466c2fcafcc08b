/*
 * Runs the register's search, delete, create and amend dialogues on a Herd, which fills a
 * ProcessClass and keeps the matching Counter beside it. A test builds the Herd first, then a
 * ConsoleCapture with the typed lines, calls the operation with a scratch record and looks at
 * slots, count or printed text. Where the typed lines run out in the middle of an amendment,
 * ConsoleInputEnded is thrown, and two tests use this to end a dialogue that would go on asking.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "console_capture.h"
#include "record_helpers.h"
#include "register/containers.h"

namespace {

// A register of `size` slots holding members with the given IDs, the second one sold.
struct Herd {
  Herd(int size, const std::vector<std::string>& ids) : herd(size) {
    const ConsoleCapture quiet;
    for (const std::string& id : ids) {
      FarmAnimal record = RecordWithId(id);
      record.setBreed(false, "breed of " + id);
      // The count rises with each insert, so here it is the index of the record being built; at 1,
      // the second record, the flag is set.
      record.setSoldFlag(count.GetCounter() == 1 ? 1 : 0);
      herd.InsertNewMember(&record, count);
    }
  }

  [[nodiscard]] std::vector<std::string> Breeds() const {
    std::vector<std::string> breeds;
    breeds.reserve(static_cast<std::size_t>(herd.GetSize()));
    // Goes up to the size and not the count, so that emptied slots appear in the result as
    // "unfilled".
    for (int slot = 0; slot < herd.GetSize(); ++slot) {
      breeds.push_back(herd.SlotAt(slot).getBreed());
    }
    return breeds;
  }

  ProcessClass herd;
  Counter count;
};

TEST(SilentSearch, FindsTheLowestSlotAmongMembersOnly) {
  Herd h(5, {"000000000001", "000000000002", "000000000001"});
  struct Case {
    std::string id;
    bool present;
    int slot;
  };
  // The first ID is in slots 0 and 2, and the lower one has to win. The ID "0" matches only the
  // empty slots 3 and 4, beyond the count of 3, so it is absent; the slot returned is then 0, as
  // for a hit in the first slot.
  for (const Case& c : {Case{"000000000001", true, 0}, Case{"000000000002", true, 1},
                        Case{"000000000009", false, 0}, Case{"0", false, 0}}) {
    FarmAnimal wanted = RecordWithId(c.id);
    wanted.setBreed(false, "differs in everything but the ID");
    // Set to the wrong answer beforehand, so the search has to write the flag on a hit and on a
    // miss.
    bool present = !c.present;
    EXPECT_EQ(h.herd.search(&wanted, &present, h.count), c.slot) << c.id;
    EXPECT_EQ(present, c.present) << c.id;
  }
  // Slots from the count upwards are not looked at, whatever they hold.
  h.count.SetCounter(1);
  FarmAnimal second = RecordWithId("000000000002");
  bool present = true;
  EXPECT_EQ(h.herd.search(&second, &present, h.count), 0);
  EXPECT_FALSE(present);
}

TEST(InteractiveSearch, CopiesTheFoundMemberIntoTheScratchRecordOnly) {
  Herd h(5, {"000000000001", "000000000002"});
  const ConsoleCapture console("\n000000000002\n\n000000000007\n");
  FarmAnimal scratch = RecordWithId("0");
  h.herd.search(&scratch, h.count);
  EXPECT_TRUE(scratch == h.herd.SlotAt(1));
  EXPECT_EQ(scratch.getSoldFlag(), 1);
  // The second typed ID is unknown, so the scratch record must still equal the member found
  // before.
  h.herd.search(&scratch, h.count);
  EXPECT_TRUE(scratch == h.herd.SlotAt(1));
}

TEST(DeleteMember, ClosesTheGapAndEmptiesTheLastOccupiedSlot) {
  struct Case {
    std::string id;
    std::vector<std::string> breeds;
  };
  const std::string unfilled = "unfilled";
  const std::vector<Case> cases = {
      {"000000000001", {"breed of 000000000002", "breed of 000000000003", unfilled, unfilled}},
      {"000000000002", {"breed of 000000000001", "breed of 000000000003", unfilled, unfilled}},
      {"000000000003", {"breed of 000000000001", "breed of 000000000002", unfilled, unfilled}},
  };
  for (const Case& c : cases) {
    Herd h(4, {"000000000001", "000000000002", "000000000003"});
    const ConsoleCapture console("\n" + c.id + "\n");
    FarmAnimal scratch = RecordWithId("0");
    // Members above the deleted one move down by a slot. Deleting the middle one moves slot 2 to
    // slot 1, empties slot 2 and leaves slot 0 alone.
    h.herd.DeleteMember(&scratch, h.count);
    EXPECT_EQ(h.count.GetCounter(), 2) << c.id;
    EXPECT_EQ(h.Breeds(), c.breeds) << c.id;
    EXPECT_TRUE(IsEmptySlot(h.herd.SlotAt(2))) << c.id;  // sold flag cleared too
  }
}

TEST(DeleteMember, ADuplicatedIdGoesFromTheLowerSlotFirst) {
  Herd h(4, {"000000000005", "000000000006", "000000000005"});
  const ConsoleCapture console("\n000000000005\n\n000000000005\n\n000000000005\n");
  FarmAnimal scratch = RecordWithId("0");
  h.herd.DeleteMember(&scratch, h.count);
  EXPECT_EQ(h.herd.SlotAt(0).getAnimalid(), "000000000006");
  EXPECT_EQ(h.herd.SlotAt(1).getAnimalid(), "000000000005");
  h.herd.DeleteMember(&scratch, h.count);
  // No member with this ID is left by now, so the call must not lower the count again.
  h.herd.DeleteMember(&scratch, h.count);
  EXPECT_EQ(h.count.GetCounter(), 1);
  EXPECT_EQ(h.herd.SlotAt(0).getAnimalid(), "000000000006");
}

TEST(CreateNewMember, SoldFlagFollowsTheSalesAnswer) {
  const std::string details = "123456789012\n900\nMary\n01/02/23\n450\nf\nAngus\n";
  struct Case {
    std::string salesPart;
    int soldFlag;
    float gross;
  };
  // The gross price comes from the third and fourth typed lines, 500 * 2.5 = 1250. The word "none"
  // is treated like 0, as no sale.
  for (const Case& c : {Case{"1\n05/06/23\n500\n2.5\n60\n", 1, 1250.0F}, Case{"0\n", 0, 0.0F},
                        Case{"none\n", 0, 0.0F}}) {
    Herd h(20, {});
    const ConsoleCapture console("\n" + details + c.salesPart);
    FarmAnimal scratch = RecordWithId("0");
    h.herd.CreateNewMember(&scratch, h.count);
    EXPECT_EQ(h.count.GetCounter(), 1) << c.salesPart;
    EXPECT_EQ(h.herd.SlotAt(0).getSoldFlag(), c.soldFlag) << c.salesPart;
    EXPECT_EQ(h.herd.SlotAt(0).getGrossSaleprice(), c.gross) << c.salesPart;
  }
}

TEST(CreateNewMember, NeverFillsTheLastSlot) {
  Herd h(3, {"000000000001", "000000000002"});
  const ConsoleCapture console("\n123456789012\n900\nMary\n01/02/23\n450\nf\nAngus\n0\n");
  FarmAnimal scratch = RecordWithId("0");
  // The register counts as full with one slot still free, here at 2 of 3, so the typed member is
  // not stored.
  h.herd.CreateNewMember(&scratch, h.count);
  EXPECT_EQ(h.count.GetCounter(), 2);
  EXPECT_TRUE(IsEmptySlot(h.herd.SlotAt(2)));
}

// After "\n<id>\n1\n" the amendment's own dialogue: ID, cost, supplier, date, weight, sex, breed.
std::string AmendInput(const std::string& member, const std::string& newId,
                       const std::string& salesPart) {
  return "\n" + member + "\n1\n" + newId + "\n800\nJoe\n01/01/23\n300\nm\nDexter\n" + salesPart;
}

TEST(Amend, KeepsTheOwnIdEvenWhereAHandWrittenFileDuplicatedIt) {
  Herd h(5, {"000000000005", "000000000006", "000000000005"});
  const ConsoleCapture console(AmendInput("000000000005", "000000000005", "0\n"));
  FarmAnimal scratch = RecordWithId("0");
  // Amends the lower of the two slots with this ID. The unchanged ID is accepted although slot 2
  // holds it too.
  h.herd.Amend(&scratch, h.count);
  EXPECT_EQ(h.herd.SlotAt(0).getBreed(), "Dexter");
  EXPECT_EQ(h.herd.SlotAt(2).getBreed(), "breed of 000000000005");
  EXPECT_EQ(console.Output().find("Duplicate"), std::string::npos);
}

TEST(Amend, RefusedIdLeavesTheSlotUntilAnAcceptableOneIsTyped) {
  Herd h(5, {"000000000005", "000000000006"});
  const ConsoleCapture console(AmendInput("000000000005", "000000000006", ""));
  FarmAnimal scratch = RecordWithId("0");
  // The ID of slot 1 is refused for slot 0, and the lines meant for the other details are used up
  // as further ID attempts until the input ends.
  EXPECT_THROW(h.herd.Amend(&scratch, h.count), ConsoleInputEnded);
  EXPECT_EQ(h.herd.SlotAt(0).getAnimalid(), "000000000005");
}

TEST(Amend, SalesAnswerDecidesTheSoldFlag) {
  struct Case {
    std::string salesPart;
    int soldFlag;
    std::string sellDate;
  };
  // Slot 1 starts as sold, so 0 must clear the flag. The answer 7 sets it without reading a sell
  // date; after 1 the date is read and stored.
  for (const Case& c : {Case{"0\n", 0, "unfilled"}, Case{"7\n", 1, "unfilled"},
                        Case{"1\n02/02/23\n400\n3\n10\n", 1, "02/02/23"}}) {
    Herd h(5, {"000000000005", "000000000006"});
    const ConsoleCapture console(AmendInput("000000000006", "000000000016", c.salesPart));
    FarmAnimal scratch = RecordWithId("0");
    h.herd.Amend(&scratch, h.count);
    const FarmAnimal& amended = h.herd.SlotAt(1);
    EXPECT_EQ(amended.getAnimalid(), "000000000016") << c.salesPart;
    EXPECT_EQ(amended.getSoldFlag(), c.soldFlag) << c.salesPart;
    EXPECT_EQ(amended.getSellDate(), c.sellDate) << c.salesPart;
  }
}

// The member's ID and a refusal, alternately typed as a number and as a word.
std::string RefusedConfirmations(const std::string& id, int times) {
  std::string input;
  for (int time = 0; time < times; ++time) {
    // Only the ID and the answer repeat; the blank line is needed once, in front of the first
    // round.
    input += id + (time % 2 == 0 ? "\n0\n" : "\nno\n");
  }
  return input;
}

int Occurrences(const std::string& text, const std::string& piece) {
  int found = 0;
  // The search resumes one character after the last hit and ends when find reports npos.
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
    ++found;
  }
  return found;
}

TEST(Amend, RestartsAsOftenAsTheAnswerIsNotYes) {
  Herd h(5, {"000000000005"});
  const int restarts = 1000;
  const ConsoleCapture console("\n" + RefusedConfirmations("000000000005", restarts));
  FarmAnimal scratch = RecordWithId("0");
  EXPECT_THROW(h.herd.Amend(&scratch, h.count), ConsoleInputEnded);
  const std::string output = console.Output();
  // One restart is expected for each refusal; the input ends when the ID is asked for again after
  // the last.
  EXPECT_EQ(Occurrences(output, "try Again\n"), restarts);
  // Every ID arrived whole: no restart took a character of the next line.
  EXPECT_EQ(output.find("Invalid ID"), std::string::npos);
  EXPECT_EQ(h.herd.SlotAt(0).getBreed(), "breed of 000000000005");
}

}  // namespace
