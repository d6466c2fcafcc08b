/*
 * Exercises ProcessClass, a register with a set number of slots, together with the Counter that
 * callers hold and pass to its operations. Members occupy the slots from 0 up to the count, so a
 * test sets up both and checks both after an operation. Dialogues take their typed lines from a
 * ConsoleCapture, which also collects the printed text; Herd fills a register quietly before that
 * capture is made. The later tests compare the count check and the ID search with a plain scan of
 * the slots, and check that the revision moves exactly when the content does.
 */
#include "register/animal_container.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console_capture.h"
#include "file_test_support.h"
#include "record_helpers.h"
#include "register/containers.h"

namespace {

// Compared with the captured output as a whole, so the trailing newline is part of the
// expectation.
const std::string kAlmostFull =
    "You have almost reached the maximum number of animal detail entries allowed\n";
const std::string kFull =
    "You have reached the maximum number of members allowed in the Database\n"
    "Delete enough members to make more space or ask your administrator for assistance\n";
const std::string kCorrected =
    "There has been an error in the number of animals recorded in the database which is now "
    "being corrected\n";

TEST(AnimalContainer, NewSlotsAreEmpty) {
  const ProcessClass register5(5);
  EXPECT_EQ(register5.GetSize(), 5);
  for (int slot = 0; slot < 5; ++slot) {
    EXPECT_TRUE(IsEmptySlot(register5.SlotAt(slot)));
  }
  // Zero slots is a legal size, which IfMaxReachedBands relies on as well.
  EXPECT_EQ(ProcessClass(0).GetSize(), 0);
}

// The expected values fit two limits: full from size - 1, and a warning from size - 10 up to size
// - 2. With 100 slots the warning runs from 90 to 98 and 99 is full. With 5 slots the lower limit
// falls below zero, so even an empty register warns, and 4 is full. Full is thus reported while
// one slot is still free.
TEST(AnimalContainer, IfMaxReachedBands) {
  struct Case {
    int size;
    int count;
    std::string printed;
    bool full;
  };
  const Case cases[] = {
      {100, 89, "", false},       {100, 90, kAlmostFull, false}, {100, 98, kAlmostFull, false},
      {100, 99, kFull, true},     {100, 100, kFull, true},       {5, 0, kAlmostFull, false},
      {5, 3, kAlmostFull, false}, {5, 4, kFull, true},           {1, 0, kFull, true},
      {0, 0, kFull, true},
  };
  for (const Case& c : cases) {
    // Made anew for each case, so that Output() holds the message of this case alone.
    const ConsoleCapture console;
    ProcessClass herd(c.size);
    Counter count;
    count.SetCounter(c.count);
    EXPECT_EQ(herd.IfMaxReached(count), c.full) << c.size << "/" << c.count;
    EXPECT_EQ(console.Output(), c.printed) << c.size << "/" << c.count;
  }
}

TEST(AnimalContainer, InsertNewMemberAppendsAtCount) {
  const ConsoleCapture console;
  ProcessClass herd(6);
  Counter count;
  for (const char* id : {"000000000001", "000000000002", "000000000003", "000000000004"}) {
    FarmAnimal record = RecordWithId(id);
    herd.InsertNewMember(&record, count);
  }
  FarmAnimal fifth = RecordWithId("000000000005");
  // The insert writes to the slot numbered by the count and then raises the count, so the fifth
  // record lands in slot 4 and slot 5 stays empty.
  herd.InsertNewMember(&fifth, count);
  EXPECT_EQ(count.GetCounter(), 5);
  EXPECT_TRUE(herd.SlotAt(4) == fifth);
  EXPECT_TRUE(IsEmptySlot(herd.SlotAt(5)));
}

TEST(AnimalContainer, InsertNewMemberNeverWritesPastTheLastSlot) {
  const ConsoleCapture console;
  ProcessClass herd(2);
  Counter count;
  count.SetCounter(2);
  FarmAnimal record = RecordWithId("000000000009");
  // With a count of 2 the next write would go to index 2, one past the end of two slots. The
  // insert must leave the count alone and must not print its success message.
  herd.InsertNewMember(&record, count);
  EXPECT_EQ(count.GetCounter(), 2);
  EXPECT_EQ(console.Output(), "");
}

TEST(AnimalContainer, VerifyCountCountsMembersInEverySlot) {
  const ConsoleCapture console;
  ProcessClass herd(5);
  Counter count;
  FarmAnimal record = RecordWithId("000000000001");
  herd.InsertNewMember(&record, count);
  // Makes the count disagree with the slots. VerifyCount has to look beyond the count to find the
  // member in slot 0 and arrive at 1; the second call then finds both in agreement and prints the
  // other message.
  count.SetCounter(0);
  herd.VerifyCount(count);
  EXPECT_EQ(count.GetCounter(), 1);
  herd.VerifyCount(count);
  EXPECT_EQ(console.Output(),
            "Your new member has now been added to the database\n" + kCorrected + kVerified);
}

TEST(AnimalContainer, SampleFillNeedsAnEmptyContainerOfThreeSlots) {
  const ConsoleCapture console;
  ProcessClass herd(3);
  Counter count;
  herd.Fillcontainer(count);
  EXPECT_EQ(count.GetCounter(), 3);
  EXPECT_EQ(herd.SlotAt(2).getAnimalid(), "000000000003");
  // The F suffix matters: 6.1 as a double differs from the nearest float, and the comparison is
  // exact.
  EXPECT_EQ(herd.SlotAt(0).getGrossSaleprice(), 6.1F);
  EXPECT_EQ(herd.SlotAt(0).getSoldFlag(), 0);
  // The refusal for a container with members is printed here, before the one for the two-slot
  // container below; the expected output at the end depends on this order.
  herd.Fillcontainer(count);
  EXPECT_EQ(count.GetCounter(), 3);

  ProcessClass tiny(2);
  Counter none;
  tiny.Fillcontainer(none);
  EXPECT_EQ(none.GetCounter(), 0);
  EXPECT_TRUE(IsEmptySlot(tiny.SlotAt(0)));
  EXPECT_EQ(console.Output(),
            "The container already holds members, sample data can only be added to an empty "
            "container\nThe container is too small for the sample data\n");
}

TEST(AnimalContainer, AssignmentKeepsTargetSize) {
  const ConsoleCapture console;
  ProcessClass small(2);
  Counter count;
  FarmAnimal record = RecordWithId("000000000001");
  small.InsertNewMember(&record, count);
  ProcessClass large(4);
  FarmAnimal other = RecordWithId("000000000007");
  Counter otherCount;
  large.InsertNewMember(&other, otherCount);
  large.InsertNewMember(&other, otherCount);
  large.InsertNewMember(&other, otherCount);
  // The target holds three members and the source one member in two slots. Slot 2 lies beyond the
  // source's size and must be emptied too, or a stale member would stay there.
  large = small;
  EXPECT_EQ(large.GetSize(), 4);
  EXPECT_TRUE(large.SlotAt(0) == record);
  EXPECT_TRUE(IsEmptySlot(large.SlotAt(2)));

  // Unlike assignment, copy construction takes over the size of its source.
  const ProcessClass copy(large);
  EXPECT_EQ(copy.GetSize(), 4);
  EXPECT_TRUE(copy.SlotAt(0) == record);
}

// A register of `size` slots holding members with the given IDs, the second one sold.
struct Herd {
  // The capture swallows the insertion messages and ends with the constructor, so a test can make
  // its own afterwards. Before each insert the count equals the index of the record being built,
  // which is why 1 marks the second one as sold.
  Herd(int size, const std::vector<std::string>& ids) : herd(size) {
    const ConsoleCapture quiet;
    for (const std::string& id : ids) {
      FarmAnimal record = RecordWithId(id);
      record.setBreed(false, "breed of " + id);
      record.setSoldFlag(count.GetCounter() == 1 ? 1 : 0);
      herd.InsertNewMember(&record, count);
    }
  }

  // Runs over all slots rather than the members alone; empty ones yield "unfilled", so a test can
  // compare the whole layout at once.
  [[nodiscard]] std::vector<std::string> Breeds() const {
    std::vector<std::string> breeds;
    breeds.reserve(static_cast<std::size_t>(herd.GetSize()));
    for (int slot = 0; slot < herd.GetSize(); ++slot) {
      breeds.push_back(herd.SlotAt(slot).getBreed());
    }
    return breeds;
  }

  ProcessClass herd;
  Counter count;
};

// A miss returns 0, the same number as a hit in the first slot, so the present flag is needed to
// tell them apart. "0" is the ID that empty slots carry; slots 3 and 4 are empty here but lie
// beyond the count, so it is a miss.
TEST(SilentSearch, FindsTheLowestSlotAmongMembersOnly) {
  Herd h(5, {"000000000001", "000000000002", "000000000001"});
  struct Case {
    std::string id;
    bool present;
    int slot;
  };
  for (const Case& c : {Case{"000000000001", true, 0}, Case{"000000000002", true, 1},
                        Case{"000000000009", false, 0}, Case{"0", false, 0}}) {
    FarmAnimal wanted = RecordWithId(c.id);
    wanted.setBreed(false, "differs in everything but the ID");
    // Starts as the opposite of the expected value, so a search that does not write the flag
    // fails.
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

// Two dialogues in a row, each given a blank line and then an ID. The first copies the member,
// sold flag included; the second ID is unknown, and the scratch record must keep the earlier copy.
TEST(InteractiveSearch, CopiesTheFoundMemberIntoTheScratchRecordOnly) {
  Herd h(5, {"000000000001", "000000000002"});
  const ConsoleCapture console("\n000000000002\n\n000000000007\n");
  FarmAnimal scratch = RecordWithId("0");
  h.herd.search(&scratch, h.count);
  EXPECT_TRUE(scratch == h.herd.SlotAt(1));
  EXPECT_EQ(scratch.getSoldFlag(), 1);
  h.herd.search(&scratch, h.count);
  EXPECT_TRUE(scratch == h.herd.SlotAt(1));
}

// Deletes the first, middle and last of three members in turn. Without the first, slots 1 and 2
// move down to 0 and 1, slot 2 is emptied and the count falls from 3 to 2.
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
    h.herd.DeleteMember(&scratch, h.count);
    EXPECT_EQ(h.count.GetCounter(), 2) << c.id;
    EXPECT_EQ(h.Breeds(), c.breeds) << c.id;
    EXPECT_TRUE(IsEmptySlot(h.herd.SlotAt(2))) << c.id;  // sold flag cleared too
  }
}

// The IDs go from 5, 6, 5 to 6, 5 and then to 6 alone. The third call finds no 5 left and must
// keep the count at 1.
TEST(DeleteMember, ADuplicatedIdGoesFromTheLowerSlotFirst) {
  Herd h(4, {"000000000005", "000000000006", "000000000005"});
  const ConsoleCapture console("\n000000000005\n\n000000000005\n\n000000000005\n");
  FarmAnimal scratch = RecordWithId("0");
  h.herd.DeleteMember(&scratch, h.count);
  EXPECT_EQ(h.herd.SlotAt(0).getAnimalid(), "000000000006");
  EXPECT_EQ(h.herd.SlotAt(1).getAnimalid(), "000000000005");
  h.herd.DeleteMember(&scratch, h.count);
  h.herd.DeleteMember(&scratch, h.count);
  EXPECT_EQ(h.count.GetCounter(), 1);
  EXPECT_EQ(h.herd.SlotAt(0).getAnimalid(), "000000000006");
}

// After the answer 1 come the sale details, and the gross price is 500 * 2.5 = 1250. Both 0 and a
// word that is not a number mean no sale and leave flag and price at 0.
TEST(CreateNewMember, SoldFlagFollowsTheSalesAnswer) {
  const std::string details = "123456789012\n900\nMary\n01/02/23\n450\nf\nAngus\n";
  struct Case {
    std::string salesPart;
    int soldFlag;
    float gross;
  };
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

// Two members in three slots already count as full, the size - 1 limit of IfMaxReachedBands, so
// the dialogue adds nothing although slot 2 is free.
TEST(CreateNewMember, NeverFillsTheLastSlot) {
  Herd h(3, {"000000000001", "000000000002"});
  const ConsoleCapture console("\n123456789012\n900\nMary\n01/02/23\n450\nf\nAngus\n0\n");
  FarmAnimal scratch = RecordWithId("0");
  h.herd.CreateNewMember(&scratch, h.count);
  EXPECT_EQ(h.count.GetCounter(), 2);
  EXPECT_TRUE(IsEmptySlot(h.herd.SlotAt(2)));
}

// After "\n<id>\n1\n" the amendment's own dialogue: ID, cost, supplier, date, weight, sex, breed.
std::string AmendInput(const std::string& member, const std::string& newId,
                       const std::string& salesPart) {
  // The sales part comes last, so an empty one ends the input right after the breed.
  return "\n" + member + "\n1\n" + newId + "\n800\nJoe\n01/01/23\n300\nm\nDexter\n" + salesPart;
}

// The ID sits in slots 0 and 2. The lower slot is the one amended, and retyping its own ID must
// not be taken for a clash with slot 2.
TEST(Amend, KeepsTheOwnIdEvenWhereAHandWrittenFileDuplicatedIt) {
  Herd h(5, {"000000000005", "000000000006", "000000000005"});
  const ConsoleCapture console(AmendInput("000000000005", "000000000005", "0\n"));
  FarmAnimal scratch = RecordWithId("0");
  h.herd.Amend(&scratch, h.count);
  EXPECT_EQ(h.herd.SlotAt(0).getBreed(), "Dexter");
  EXPECT_EQ(h.herd.SlotAt(2).getBreed(), "breed of 000000000005");
  EXPECT_EQ(console.Output().find("Duplicate"), std::string::npos);
}

// The new ID belongs to slot 1 and is refused. The remaining lines, 800, Joe and so on, are then
// read as further attempts at an ID; none is accepted, and the input runs out.
TEST(Amend, RefusedIdLeavesTheSlotUntilAnAcceptableOneIsTyped) {
  Herd h(5, {"000000000005", "000000000006"});
  const ConsoleCapture console(AmendInput("000000000005", "000000000006", ""));
  FarmAnimal scratch = RecordWithId("0");
  EXPECT_THROW(h.herd.Amend(&scratch, h.count), ConsoleInputEnded);
  EXPECT_EQ(h.herd.SlotAt(0).getAnimalid(), "000000000005");
}

// The member in slot 1 starts as sold, so the answer 0 has to clear its flag. With 7 the flag is
// set, but no sale details are asked for: the input ends there, yet the call returns normally and
// the sell date stays "unfilled".
TEST(Amend, SalesAnswerDecidesTheSoldFlag) {
  struct Case {
    std::string salesPart;
    int soldFlag;
    std::string sellDate;
  };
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
    // There is no blank line between rounds; the caller puts a single one in front of the first.
    input += id + (time % 2 == 0 ? "\n0\n" : "\nno\n");
  }
  return input;
}

int Occurrences(const std::string& text, const std::string& piece) {
  int found = 0;
  // Moves on by one character after a hit, so overlapping hits count too: "aa" occurs twice in
  // "aaa".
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
  // After the last refusal the dialogue asks for an ID once more and finds the input used up,
  // which is the only way this script ends.
  EXPECT_THROW(h.herd.Amend(&scratch, h.count), ConsoleInputEnded);
  const std::string output = console.Output();
  EXPECT_EQ(Occurrences(output, "try Again\n"), restarts);
  // Every ID arrived whole: no restart took a character of the next line.
  EXPECT_EQ(output.find("Invalid ID"), std::string::npos);
  EXPECT_EQ(h.herd.SlotAt(0).getBreed(), "breed of 000000000005");
}

// The register keeps its member count and its ID look-up up to date instead of scanning the
// slots; whatever happened to the slots, both must answer exactly as a scan would.
void ExpectTheAnswersOfAScan(ProcessClass& herd, Counter& count, const std::string& step) {
  int filled = 0;
  // Starts with an ID that the tests put in no slot, so that a miss is checked at every step.
  std::vector<std::string> ids = {"000000000077"};
  for (int slot = 0; slot < herd.GetSize(); ++slot) {
    ids.push_back(herd.SlotAt(slot).getAnimalid());
    // The ID "0" marks an empty slot. Members beyond the count are included, as VerifyCount must
    // find them as well.
    filled += ids.back() == "0" ? 0 : 1;
  }
  const ConsoleCapture quiet;
  // VerifyCount overwrites a wrong count, so it gets a copy. Callers set counts that disagree with
  // the slots on purpose, and the searches below need those unchanged.
  Counter verified(count);
  herd.VerifyCount(verified);
  EXPECT_EQ(verified.GetCounter(), filled) << step;

  // Keeps the scan inside the slots even if the count is negative or larger than the register.
  const int members = std::clamp(count.GetCounter(), 0, herd.GetSize());
  for (const std::string& id : ids) {
    std::optional<int> first;
    // Running downwards makes the lowest matching slot the last one stored. Without a match, first
    // stays empty and the expected slot is 0.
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

// One register goes through all the steps, each starting from the slots and count the previous one
// left, so their order matters.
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
    // With the count at 1 this overwrites the sample member in slot 1. Slot 2 still holds the same
    // ID, now just beyond the count of 2.
    herd.InsertNewMember(&record, count);
  }
  ExpectTheAnswersOfAScan(herd, count, "insert over a member beyond the count");

  FarmAnimal scratch = EmptyRecord();
  {
    const ConsoleCapture typed("\n000000000003\n");
    // Takes the count back to 1. The other record with this ID stays in a slot beyond the count,
    // where a search must not find it.
    herd.DeleteMember(&scratch, count);
  }
  ExpectTheAnswersOfAScan(herd, count, "delete of a duplicated ID");
  {
    const ConsoleCapture typed(AmendTyping("000000000001", "000000000008"));
    herd.Amend(&scratch, count);
  }
  // The following steps build on this ID, so the test stops here if the amendment did not take
  // place.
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
    // Puts in three members first, so the load has to drop their IDs as well as add its own.
    loaded.Fillcontainer(loadedCount);
  }
  {
    const ConsoleCapture typed("herd.txt\n");
    loaded.LoadFromFile(loadedCount);
  }
  // Two members were left to save, the amended 8 and the 3 beyond the earlier count; the empty
  // slots below the count of 5 do not come back as members.
  ASSERT_EQ(loadedCount.GetCounter(), 2);
  ExpectTheAnswersOfAScan(loaded, loadedCount, "load over the sample data");

  ProcessClass copied(herd);
  ExpectTheAnswersOfAScan(copied, count, "copy");
  const ProcessClass empty(3);
  // The six slots remain but lose their members, while count is not reset, so the scan again meets
  // empty slots below the count.
  herd = empty;
  ExpectTheAnswersOfAScan(herd, count, "assignment of an empty register");
}

const std::string kNewMember = "\n000000000009\n10\nMary Byrne\n01/03/24\n250\nf\nHereford\n0\n";

// The revision tells a watcher (the recovery copy's keeper) that the register changed: it moves
// with every change by any operation of the register, and with nothing else.
TEST(RegisterRevision, MovesWithEveryChangeAndWithNothingElse) {
  const ScratchFolder folder;
  WriteFile("one.txt",
            "1\n000000000007\nAnn\n01/01/24\nAngus\nf\n1\n2\n3\n4.5\nunfilled\n0\n0\n0\n");
  struct Case {
    std::string name;
    std::string typed;
    std::function<void(SampleRegister&)> operation;
    bool changes;
  };
  // The lambdas hold this by reference, so it is declared before the cases and outlives them.
  FarmAnimal scratch;
  // The ID-only amendment ends after the new ID, which has reached the slot by then and counts as
  // a change. The unconfirmed one ends before a value is typed and does not.
  const std::vector<Case> cases = {
      {"create", kNewMember, [&](SampleRegister& s) { s.herd.CreateNewMember(&scratch, s.count); },
       true},
      {"delete", "\n000000000002\n",
       [&](SampleRegister& s) { s.herd.DeleteMember(&scratch, s.count); }, true},
      {"amend, the ID only", "\n000000000002\n1\n000000000008\n",
       [&](SampleRegister& s) { s.herd.Amend(&scratch, s.count); }, true},
      {"load", "one.txt\n", [](SampleRegister& s) { s.herd.LoadFromFile(s.count); }, true},
      {"create refused as a duplicate", "\n000000000002\n10\nAnn\n01/03/24\n250\nf\nAngus\n0\n",
       [&](SampleRegister& s) { s.herd.CreateNewMember(&scratch, s.count); }, false},
      {"delete of an unknown ID", "\n000000000005\n",
       [&](SampleRegister& s) { s.herd.DeleteMember(&scratch, s.count); }, false},
      {"amend not confirmed, input ended", "\n000000000002\n0\n",
       [&](SampleRegister& s) { s.herd.Amend(&scratch, s.count); }, false},
      {"search", "\n000000000002\n", [&](SampleRegister& s) { s.herd.search(&scratch, s.count); },
       false},
      {"display", "", [](SampleRegister& s) { s.herd.DisplayContainerMembers(s.count); }, false},
      {"save", "saved.txt\n", [](SampleRegister& s) { s.herd.SaveToFile(s.count); }, false},
      {"report", "report.txt\n", [](SampleRegister& s) { s.herd.PrintAsReport(s.count); }, false},
      {"total", "1\nMary Byrne\n",
       [](SampleRegister& s) { s.herd.TotalCostbySupplierName(s.count); }, false},
      {"load of a file that is not there", "none.txt\n",
       [](SampleRegister& s) { s.herd.LoadFromFile(s.count); }, false},
  };
  for (const Case& c : cases) {
    // Each case gets its own register, so none sees the changes of an earlier one.
    SampleRegister sample;
    const std::uint64_t before = sample.herd.Revision();
    const std::string text = sample.Text();
    sample.Type(c.typed, [&] { c.operation(sample); });
    EXPECT_EQ(sample.herd.Revision() != before, c.changes) << c.name;
    // Checks the expectation itself against the content: a case that is marked as a change but
    // leaves the text as it was fails here, whatever the revision did.
    EXPECT_EQ(sample.Text() != text, c.changes) << c.name;
  }
}

// An amendment reaches the slot value by value, so that a copy made while the next value is
// being typed holds the ones typed so far.
TEST(RegisterRevision, AnAmendmentIsInTheSlotAsEachValueIsTyped) {
  SampleRegister sample;
  FarmAnimal scratch;
  // Stops after the cost, so the supplier still has its sample value while ID and cost are already
  // replaced.
  const std::string upToCost = "\n000000000002\n1\n000000000042\n777\n";
  std::uint64_t before = sample.herd.Revision();
  sample.Type(upToCost, [&] { sample.herd.Amend(&scratch, sample.count); });
  EXPECT_NE(sample.herd.Revision(), before);
  EXPECT_EQ(sample.herd.SlotAt(1).getAnimalid(), "000000000042");
  EXPECT_EQ(sample.herd.SlotAt(1).getCost(), 777);
  EXPECT_EQ(sample.herd.SlotAt(1).getSupplierName(), "jpalderton");

  before = sample.herd.Revision();
  // The member is now found under 42, the ID left by the cut-off amendment, so the look-up has
  // followed it. ID and cost are retyped unchanged; the supplier is the new value.
  sample.Type("\n000000000042\n1\n000000000042\n777\nTom Walsh\n",
              [&] { sample.herd.Amend(&scratch, sample.count); });
  EXPECT_NE(sample.herd.Revision(), before);
  EXPECT_EQ(sample.herd.SlotAt(1).getSupplierName(), "Tom Walsh");
}

}  // namespace
