#include "register/animal_container.h"

#include <array>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "console/console.h"
#include "records/herd_rules.h"
#include "register/record_table.h"

namespace {

constexpr int kSampleRecords = 3;
// Within this many members of the size, IfMaxReached warns.
constexpr int kNearLimitBand = 10;

void FillSampleRecord(FarmAnimal& record, int slot) {
  record.setAnimalid(false, AnimalIdWithZeros(std::to_string(slot + 1)));
  record.setCost(false, 5);
  record.setGrossSaleprice(false, 6.1F);
  record.setSupplierName(false, "jpalderton");
  record.setBoughtDate(false, "##/##/##");
  record.setSellDate(false, "##/##/##");
  record.setInWeight(false, 250);
  record.setOutWeight(false, 850);
  record.setSex(false, "m");
  record.setRetailPricePerkg(false, 3.2F);
  record.setAvCostProcess(false, 450);
  record.setBreed(false, "frecian");
}

constexpr std::string_view kAlreadyMember =
    "the member you entered is already a member of the database.\n";
constexpr std::string_view kNoDuplicates = "Duplicate entries are not allowed\n";

// Reads whole lines until one is a well-formed animal ID; `afterRetry` follows each re-read line.
std::string ReadWellFormedId(std::string_view retry, std::string_view afterRetry) {
  Console& console = TheConsole();
  std::string id = console.ReadLine();
  while (!FarmAnimal::CheckIfAnimalIdIsValid(id)) {
    console.Out() << retry;
    id = console.ReadLine();
    console.Out() << afterRetry;
  }
  return id;
}

// Told of each value as soon as it has been typed into a record, with the record as it now is.
using AfterEachValue = std::function<void(const FarmAnimal&)>;

void IgnoreValue(const FarmAnimal& /*record*/) {}

using EntryStep = void (*)(FarmAnimal&);

// The six details typed after the ID, in the order create and amend ask for them.
constexpr std::array<EntryStep, 6> kDetailsAfterId = {
    [](FarmAnimal& record) { record.setCost(true, 0); },
    [](FarmAnimal& record) { record.setSupplierName(true, ""); },
    [](FarmAnimal& record) { record.setBoughtDate(true, ""); },
    [](FarmAnimal& record) { record.setInWeight(true, 0); },
    [](FarmAnimal& record) { record.setSex(true, ""); },
    [](FarmAnimal& record) { record.setBreed(true, ""); },
};

// The sale, in the order it is asked for (the price also derives the gross price and marks the
// animal sold).
constexpr std::array<EntryStep, 4> kSale = {
    [](FarmAnimal& record) { record.setSellDate(true, ""); },
    [](FarmAnimal& record) { record.setOutWeight(true, 0); },
    [](FarmAnimal& record) { record.setRetailPricePerkg(true, 0.0F); },
    [](FarmAnimal& record) { record.setAvCostProcess(true, 0); },
};

void EnterValues(std::span<const EntryStep> steps, FarmAnimal& record,
                 const AfterEachValue& typed) {
  for (const EntryStep step : steps) {
    step(record);
    typed(record);
  }
}

// Asks whether sales data follows, then takes it (1) or clears it (0, also a non-number).
// Any other answer prints `invalidAnswer` and gives false with the sale untouched.
bool EnterOrClearSale(FarmAnimal& record, std::string_view question, std::string_view invalidAnswer,
                      const AfterEachValue& typed) {
  Console& console = TheConsole();
  console.Out() << question;
  const int SalesFlag = console.ReadSingleInt();
  if (SalesFlag == 1) {
    console.DropOneChar();  // the line end after the yes/no answer
    EnterValues(kSale, record, typed);
  } else if (SalesFlag == 0) {
    MakeUnsold(record);
    typed(record);
  } else {
    console.Out() << invalidAnswer;
    return false;
  }
  return true;
}

}  // namespace

AnimalContainer::AnimalContainer(int theSize) : slots_(theSize) {}

AnimalContainer& AnimalContainer::operator=(const AnimalContainer& RHS) {
  if (this != &RHS) {
    slots_.TakeSlotsOf(RHS.slots_);
  }
  return *this;
}

void AnimalContainer::Fillcontainer(Counter& CountFilled) {
  std::ostream& out = TheConsole().Out();
  if (slots_.Filled() > 0) {
    out << "The container already holds members, sample data can only be added to an empty "
           "container\n";
    return;
  }
  if (slots_.Size() < kSampleRecords) {
    out << "The container is too small for the sample data\n";
    return;
  }
  CountFilled.SetCounter(0);
  for (int slot = 0; slot < kSampleRecords; ++slot) {
    FarmAnimal sample = slots_[slot];
    FillSampleRecord(sample, slot);
    slots_.Store(slot, sample);
    ++CountFilled;
  }
}

int AnimalContainer::VerifyCount(Counter& CountFilled) {
  std::ostream& out = TheConsole().Out();
  const int CheckCount = slots_.Filled();
  if (CountFilled.GetCounter() != CheckCount) {
    out << "There has been an error in the number of animals recorded in the database which is "
           "now being corrected\n";
    CountFilled.SetCounter(CheckCount);
  } else {
    out << "Count has been verified and is correct\n"
        << "\n";
  }
  return 0;
}

bool AnimalContainer::IfMaxReached(Counter& CountFilled) const {
  std::ostream& out = TheConsole().Out();
  const int count = CountFilled.GetCounter();
  if (count >= slots_.Size() - 1) {
    out << "You have reached the maximum number of members allowed in the Database\n"
        << "Delete enough members to make more space or ask your administrator for assistance\n";
    return true;
  }
  if (count >= slots_.Size() - kNearLimitBand) {
    out << "You have almost reached the maximum number of animal detail entries allowed\n";
  }
  return false;
}

void AnimalContainer::InsertNewMember(FarmAnimal* Temps, Counter& CountFilled) {
  const int slot = CountFilled.GetCounter();
  if (!slots_.IsSlot(slot)) {
    return;  // callers check capacity first; this guard only keeps the slots safe
  }
  slots_.Store(slot, *Temps);
  ++CountFilled;
  TheConsole().Out() << "Your new member has now been added to the database\n";
}

void AnimalContainer::DisplayMember(int offset) {
  std::ostream& out = TheConsole().Out();
  if (!slots_.IsSlot(offset)) {
    out << "There is no slot with that index number\n";
    return;
  }
  WriteTableRow(out, slots_[offset]);
}

int AnimalContainer::DisplayContainerMembers(Counter& CountFilled) {
  std::ostream& out = TheConsole().Out();
  VerifyCount(CountFilled);
  if (CountFilled.GetCounter() == 0) {
    out << "There is no data in the container to save, return to main menu\n";
    return 0;
  }
  WriteTableHeader(out, InWeightHeading::kTwoSpaces);
  for (int slot = 0; slot < CountFilled.GetCounter(); ++slot) {
    DisplayMember(slot);
  }
  return 0;
}

// Interactive search (menu option 3): asks for a well-formed ID and shows the member holding it.
int AnimalContainer::search(FarmAnimal* Temps, Counter& CountFilled) {
  Console& console = TheConsole();
  console.DropOneChar();  // the line end left by the menu choice
  console.Out() << "please enter an ID number to search for\n\n";
  VerifyCount(CountFilled);
  if (CountFilled.GetCounter() == 0) {
    console.Out() << "Container is empty. Return to main menu\n";
    return 0;
  }
  const std::string IDtosearch =
      ReadWellFormedId("Invalid ID or incorrect format, try again\n\n", "\n");
  const std::optional<int> found = FindMember(IDtosearch, CountFilled);
  if (!found) {
    console.Out() << "Animal ID not a member\n\n";
    return 0;
  }
  *Temps = slots_[*found];
  console.Out() << "this animal is a member of the database and here are it's details:\n\n";
  WriteTableHeader(console.Out(), InWeightHeading::kOneSpace);
  WriteTableRow(console.Out(), *Temps);
  return 0;
}

int AnimalContainer::search(FarmAnimal* Temps, bool* ifpresent, Counter& CountFilled) {
  const std::optional<int> found = FindMember(Temps->getAnimalid(), CountFilled);
  *ifpresent = found.has_value();
  return found.value_or(0);
}

// Menu option 5: the whole record is typed first; only then are the ID and the room checked.
int AnimalContainer::CreateNewMember(FarmAnimal* tempc, Counter& CountFilled) {
  Console& console = TheConsole();
  console.Out() << "Please enter the details of the Animal you wish to create\n";
  console.DropOneChar();  // the line end left by the menu choice
  tempc->setAnimalid(true, "");
  EnterValues(kDetailsAfterId, *tempc, IgnoreValue);
  if (!EnterOrClearSale(*tempc, "Do you have sales data to enter? Select 1 for yes or 0 for no.\n",
                        "That is an invalid entry. Return to Your main menu and try again\n",
                        IgnoreValue)) {
    return 0;
  }
  bool ifispresent = false;
  search(tempc, &ifispresent, CountFilled);
  if (ifispresent) {
    console.Out() << kAlreadyMember << kNoDuplicates;
    return 0;
  }
  const bool CapacityVal = IfMaxReached(CountFilled);
  if (CapacityVal) {
    return 0;
  }
  VerifyCount(CountFilled);
  InsertNewMember(tempc, CountFilled);
  return 0;
}

// Menu option 6: removes the first member with the typed ID; the members after it move down one
// slot each, so the members stay together from slot 0 in their order.
int AnimalContainer::DeleteMember(FarmAnimal* tempc, Counter& CountFilled) {
  Console& console = TheConsole();
  console.DropOneChar();  // the line end left by the menu choice
  VerifyCount(CountFilled);
  if (CountFilled.GetCounter() == 0) {
    console.Out() << "The container is empty. Return to main menu\n";
    return 0;
  }
  console.Out() << "Please enter the details of the Animal you wish to delete\n";
  tempc->setAnimalid(true, "");
  bool IfPresent = false;
  const int Membernumber = search(tempc, &IfPresent, CountFilled);
  if (!IfPresent) {
    console.Out() << "The member you entered is not a member of the database\n";
    return 0;
  }
  slots_.RemoveShiftingDown(Membernumber, CountFilled.GetCounter() - 1);
  --CountFilled;
  console.Out() << "The animal member with id number\t" << tempc->getAnimalid() << "\t"
                << "has now been deleted from the container\n";
  return 0;
}

// Menu option 7: shows the member named by its ID and, once confirmed, takes all its details
// again straight into its slot. Any answer but 1 starts the dialogue over.
int AnimalContainer::Amend(FarmAnimal* tempc, Counter& CountFilled) {
  Console& console = TheConsole();
  bool lineEndPending = true;  // left by the menu choice, later by a typed confirmation
  for (;;) {
    if (lineEndPending) {
      console.DropOneChar();
    }
    const std::optional<int> MemberNumber = AskForMemberToAmend(tempc, CountFilled);
    if (!MemberNumber) {
      return 0;
    }
    console.Out()
        << "Are these the Animal details you wish to amend?? Enter 1 for yes or 0 for no.\n"
        << "\n\n";
    const std::optional<int> Affirmation = console.TryReadSingleInt();
    if (Affirmation == 1) {
      AmendMember(*MemberNumber, CountFilled);
      return 0;
    }
    console.Out() << "try Again\n";
    // A failed read has already discarded its whole line, line end included.
    lineEndPending = Affirmation.has_value();
  }
}

std::optional<int> AnimalContainer::AskForMemberToAmend(FarmAnimal* tempc, Counter& CountFilled) {
  std::ostream& out = TheConsole().Out();
  VerifyCount(CountFilled);
  if (CountFilled.GetCounter() == 0) {
    out << "The container is empty, return to main menu\n";
    return std::nullopt;
  }
  out << "Please enter the ID number of the Animal whose details you wish to amend\n";
  tempc->setAnimalid(false, ReadWellFormedId("Invalid ID or incorrect format, try again\n", ""));
  bool EnsurePresence = false;
  const int MemberNumber = search(tempc, &EnsurePresence, CountFilled);
  if (!EnsurePresence) {
    out << "No such animal details exist which are compatible with the ID number you provided\n\n";
    return std::nullopt;
  }
  out << "here are the animal details compatible with the id number which you provided:\n\n";
  WriteTableHeader(out, InWeightHeading::kTwoSpaces);
  DisplayMember(MemberNumber);
  return MemberNumber;
}

// The amendment is stored value by value into the slot, as each is typed; an invalid sales answer
// leaves the fields typed so far changed and the sale as it was.
void AnimalContainer::AmendMember(int MemberNumber, const Counter& CountFilled) {
  Console& console = TheConsole();
  console.Out() << "Please update all of this animals details\n\n";
  console.DropOneChar();  // the line end after the confirmation
  slots_.SetId(MemberNumber, EnterUnusedId(slots_[MemberNumber].getAnimalid(), CountFilled));
  FarmAnimal member = slots_[MemberNumber];
  const AfterEachValue store = [this, MemberNumber](const FarmAnimal& typed) {
    slots_.Store(MemberNumber, typed);
  };
  EnterValues(kDetailsAfterId, member, store);
  if (EnterOrClearSale(
          member, "Do you need to update Sales details? Enter 1 for yes or 0 for no.\n",
          "That is an invalid entry. Please return to your Main Menu and try again\n", store)) {
    console.Out() << "Animal Details have now been amended\n";
  }
}

// The ID dialogue, repeated while another member holds the typed ID; `currentId` is always fine.
std::string AnimalContainer::EnterUnusedId(const std::string& currentId,
                                           const Counter& CountFilled) const {
  FarmAnimal typed;
  for (;;) {
    typed.setAnimalid(true, "");
    std::string id = typed.getAnimalid();
    if (id == currentId || !FindMember(id, CountFilled)) {
      return id;
    }
    TheConsole().Out() << kAlreadyMember << kNoDuplicates;
  }
}
