#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "records/farm_animal.h"
#include "records/herd_slots.h"
#include "records/member_view.h"
#include "register/counter.h"

// The herd register's dialogues over its slots (HerdSlots): a fixed number of record slots chosen
// at start-up. Members fill slots 0 to Count-1; a slot whose ID is "0" holds no animal. The count
// itself lives in a Counter.
class AnimalContainer {
 public:
  explicit AnimalContainer(int theSize);
  AnimalContainer(const AnimalContainer& RHS) = default;
  // Keeps this container's own size; slots the source lacks get the empty-slot values.
  AnimalContainer& operator=(const AnimalContainer& RHS);
  AnimalContainer(AnimalContainer&&) = delete;
  AnimalContainer& operator=(AnimalContainer&&) = delete;
  virtual ~AnimalContainer() = default;

  // Sample data: three records in slots 0 to 2 of an empty container of at least 3 slots.
  void Fillcontainer(Counter& CountFilled);
  // Recounts the members over all slots, corrects the count and prints the verdict.
  int VerifyCount(Counter& CountFilled);
  // Warns near the limit; true when no further member may be created.
  bool IfMaxReached(Counter& CountFilled) const;
  // Appends a copy of *Temps at slot Count; never writes past the last slot.
  void InsertNewMember(FarmAnimal* Temps, Counter& CountFilled);

  // Prints one slot as a table row, or says there is no such slot.
  void DisplayMember(int offset);
  int DisplayContainerMembers(Counter& CountFilled);

  // Asks for an ID and shows the member that holds it.
  int search(FarmAnimal* Temps, Counter& CountFilled);
  // Silent: the first slot holding Temps' ID, with *ifpresent telling whether there is one.
  int search(FarmAnimal* Temps, bool* ifpresent, Counter& CountFilled);
  int CreateNewMember(FarmAnimal* tempc, Counter& CountFilled);
  int DeleteMember(FarmAnimal* tempc, Counter& CountFilled);
  int Amend(FarmAnimal* tempc, Counter& CountFilled);

  [[nodiscard]] int GetSize() const { return slots_.Size(); }
  // Read access to a slot, for callers that check the register; index must be in 0..Size-1.
  [[nodiscard]] const FarmAnimal& SlotAt(int index) const { return slots_.At(index); }
  // Slots 0 to Count-1 (within the slots): the members that are saved, printed and totalled.
  [[nodiscard]] MemberView Members(const Counter& CountFilled) const {
    return slots_.Members(CountFilled.GetCounter());
  }
  // Goes up with every change to a slot, so that a reader can tell whether the slots changed
  // since it last looked without looking at them. (The count lives in the Counter.)
  [[nodiscard]] std::uint64_t Revision() const { return slots_.Revision(); }

 protected:
  // The slots themselves, for a change that is no dialogue (a load replaces them all).
  HerdSlots& Slots() { return slots_; }

 private:
  // The first of slots 0 to Count-1 whose ID is `id`.
  [[nodiscard]] std::optional<int> FindMember(const std::string& id,
                                              const Counter& CountFilled) const {
    return slots_.Find(id, CountFilled.GetCounter());
  }

  HerdSlots slots_;

  // The steps of Amend: finding and showing the member, then taking its details again.
  std::optional<int> AskForMemberToAmend(FarmAnimal* tempc, Counter& CountFilled);
  void AmendMember(int MemberNumber, const Counter& CountFilled);
  [[nodiscard]] std::string EnterUnusedId(const std::string& currentId,
                                          const Counter& CountFilled) const;
};
