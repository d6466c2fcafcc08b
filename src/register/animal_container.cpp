#include "register/animal_container.h"

#include <algorithm>
#include <ostream>
#include <string>

#include "console/console.h"
#include "register/record_table.h"

namespace {

constexpr int kSampleRecords = 3;
// Within this many members of the size, IfMaxReached warns.
constexpr int kNearLimitBand = 10;

void FillSampleRecord(FarmAnimal& record, int slot) {
  record.setAnimalid(false, "00000000000" + std::to_string(slot + 1));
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

}  // namespace

AnimalContainer::AnimalContainer(int theSize)
    : container(static_cast<std::size_t>(std::max(theSize, 0))), Size(std::max(theSize, 0)) {
  for (FarmAnimal& slot : container) {
    ResetToEmptySlot(slot);
  }
}

AnimalContainer& AnimalContainer::operator=(const AnimalContainer& RHS) {
  if (this == &RHS) {
    return *this;
  }
  for (int slot = 0; slot < Size; ++slot) {
    if (RHS.IsSlot(slot)) {
      Slot(slot) = RHS.Slot(slot);
    } else {
      ResetToEmptySlot(Slot(slot));
    }
  }
  return *this;
}

const FarmAnimal& AnimalContainer::SlotAt(int index) const {
  return container.at(static_cast<std::size_t>(index));
}

void AnimalContainer::Fillcontainer(Counter& CountFilled) {
  std::ostream& out = TheConsole().Out();
  if (CountMembers() > 0) {
    out << "The container already holds members, sample data can only be added to an empty "
           "container\n";
    return;
  }
  if (Size < kSampleRecords) {
    out << "The container is too small for the sample data\n";
    return;
  }
  CountFilled.SetCounter(0);
  for (int slot = 0; slot < kSampleRecords; ++slot) {
    FillSampleRecord(Slot(slot), slot);
    ++CountFilled;
  }
}

int AnimalContainer::CountMembers() const {
  return static_cast<int>(
      std::count_if(container.begin(), container.end(),
                    [](const FarmAnimal& slot) { return slot.getAnimalid() != "0"; }));
}

int AnimalContainer::VerifyCount(Counter& CountFilled) {
  std::ostream& out = TheConsole().Out();
  const int CheckCount = CountMembers();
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
  if (count >= Size - 1) {
    out << "You have reached the maximum number of members allowed in the Database\n"
        << "Delete enough members to make more space or ask your administrator for assistance\n";
    return true;
  }
  if (count >= Size - kNearLimitBand) {
    out << "You have almost reached the maximum number of animal detail entries allowed\n";
  }
  return false;
}

void AnimalContainer::InsertNewMember(FarmAnimal* Temps, Counter& CountFilled) {
  const int slot = CountFilled.GetCounter();
  if (!IsSlot(slot)) {
    return;  // callers check capacity first; this guard only keeps the slots safe
  }
  Slot(slot) = *Temps;
  ++CountFilled;
  TheConsole().Out() << "Your new member has now been added to the database\n";
}

void AnimalContainer::DisplayMember(int offset) {
  std::ostream& out = TheConsole().Out();
  if (!IsSlot(offset)) {
    out << "There is no slot with that index number\n";
    return;
  }
  WriteTableRow(out, Slot(offset));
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

// Not built yet: the menu options that reach these do nothing beyond the menu's own output.
int AnimalContainer::search(FarmAnimal* /*Temps*/, Counter& /*CountFilled*/) {
  return 0;
}

int AnimalContainer::search(FarmAnimal* /*Temps*/, bool* ifpresent, Counter& /*CountFilled*/) {
  *ifpresent = false;
  return 0;
}

int AnimalContainer::CreateNewMember(FarmAnimal* /*tempc*/, Counter& /*CountFilled*/) {
  return 0;
}

int AnimalContainer::DeleteMember(FarmAnimal* /*tempc*/, Counter& /*CountFilled*/) {
  return 0;
}

int AnimalContainer::Amend(FarmAnimal* /*tempc*/, Counter& /*CountFilled*/) {
  return 0;
}
