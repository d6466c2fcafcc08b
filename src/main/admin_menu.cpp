/*
 * Runs the main menu of the register: it prints the options, reads a number, carries out that
 * option and starts again until the quit option is chosen. The work itself is done by the register
 * object, except for showing a slot by number, which asks for the number here, and the accounting
 * menu, which runs a loop of its own. The same register and counter are handed to the options
 * throughout, while the scratch record is made anew for each pass.
 */
#include <array>
#include <ostream>
#include <string>
#include <string_view>

#include "console/console.h"
#include "main/menus.h"
#include "records/herd_rules.h"
#include "register/record_table.h"

namespace {

// The numbers in the text must agree with the cases of RunMainMenuOption and with kQuitOption.
constexpr std::array<std::string_view, 15> kMainMenu = {
    "This is your main menu, please select an  option number\n\n",
    " 1.   fill container\n\n",
    " 2.   Load From File\n\n",
    " 3.   search for container member and display if found\n\n",
    " 4.   display all contents  of container\n\n",
    " 5.   create and Insert new container member\n\n",
    " 6.   delete a member from the container\n\n",
    " 7.   Amend a member of the container\n\n",
    " 8.   Verify the count of the number of members is correct\n\n",
    " 9.   Check if nearing the end of container capacity or if container is full\n\n",
    " 10.  Display a member by entering the member index number\n\n",
    " 11.  Go to Accounting Menu\n\n",
    " 12.  Save To File\n\n",
    " 13.  Print To File\n\n",
    " 14.  quit the program and exit\n\n",
};

constexpr int kQuitOption = 14;

// The menu in one piece, so that showing it is one write into the output buffer.
const std::string& MainMenuText() {
  // Joined on the first call and kept, so later calls return the same string.
  static const std::string text = [] {
    std::string joined;
    for (const std::string_view line : kMainMenu) {
      joined += line;
    }
    return joined;
  }();
  return text;
}

// Option 10: shows one slot by its number, counted from 0.
void DisplaySlotByNumber(ProcessClass& processor, Console& console) {
  console.Out() << "enter an index number\n";
  // Input that is not a number reads as 0, which here means the first slot.
  const int indexnumber = console.ReadSingleInt();
  WriteTableHeader(console.Out(), InWeightHeading::kOneSpace);
  processor.DisplayMember(indexnumber);
}

// Runs one main menu option on the register; `temp` is the pass's fresh scratch record.
void RunMainMenuOption(int option, ProcessClass& processor, FarmAnimal& temp,
                       Counter& CountFilled) {
  Console& console = TheConsole();
  switch (option) {
    case 1: processor.Fillcontainer(CountFilled); break;
    case 2: processor.LoadFromFile(CountFilled); break;
    case 3: processor.search(&temp, CountFilled); break;
    case 4: processor.DisplayContainerMembers(CountFilled); break;
    case 5: processor.CreateNewMember(&temp, CountFilled); break;
    case 6: processor.DeleteMember(&temp, CountFilled); break;
    case 7: processor.Amend(&temp, CountFilled); break;
    case 8: processor.VerifyCount(CountFilled); break;
    case 9: processor.IfMaxReached(CountFilled); break;
    case 10: DisplaySlotByNumber(processor, console); break;
    // Returns when the user leaves that menu, after which the main menu is shown again; its result
    // is not needed.
    case 11: AccountingMenu(&processor, CountFilled); break;
    case 12: processor.SaveToFile(CountFilled); break;
    case 13: processor.PrintAsReport(CountFilled); break;
    // Does nothing, but keeps the quit option from reaching the default and its "please select
    // again". The loop in AdministratorMenu sees the same number and ends.
    case kQuitOption: break;
    // Input that is not a number arrives here as 0, whereas in the accounting menu 0 exits.
    default: console.Out() << "please select again\n\n\n"; break;
  }
}

}  // namespace

int AdministratorMenu(ProcessClass* AdminProcessor, Counter& CountFilled) {
  Console& console = TheConsole();
  int MenuOptionNumber = 0;
  while (MenuOptionNumber != kQuitOption) {
    // Made and reset inside the loop so that nothing one option leaves in the record reaches the
    // next.
    FarmAnimal temp;
    ResetToEmptySlot(temp);
    console.Out() << MainMenuText();
    MenuOptionNumber = console.ReadSingleInt();
    RunMainMenuOption(MenuOptionNumber, *AdminProcessor, temp, CountFilled);
    console.Out() << "\n\n";
  }
  return 0;
}
