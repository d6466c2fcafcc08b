/*
 * Shows the accounting menu, reads a number and runs the matching total on the caller's register,
 * over and over until the exit option is chosen. The menu text, the exit constant and the switch
 * are tied together only by their numbers, so a change to one has to be made in the others. The
 * register and the counter belong to the caller and are passed on to the totals.
 */
#include <array>
#include <ostream>
#include <string_view>

#include "console/console.h"
#include "main/menus.h"

namespace {

// Thirteen strings for ten options: the heading and the second lines of options 4 and 7 make up
// the rest.
constexpr std::array<std::string_view, 13> kAccountingMenu = {
    "Here is your Accounting Menu, Please select an option\n\n",
    " 1. Calculate total costs by supplier name\n\n",
    " 2. Calculate total costs by date sold\n\n",
    " 3. Calculate total costs by year sold\n\n",
    " 4. Calculate total revenues by animals sold\n\n",
    "    which were bought from a given supplier name\n\n",
    " 5. Calculate total revenues by date sold\n\n",
    " 6. Calculate total revenues by year sold\n\n",
    " 7. Calculate total profits by animals sold\n\n",
    "    which were bought from a given supplier name\n\n",
    " 8. Calculate total profits by date sold\n\n",
    " 9. Calculate total profits by year sold\n\n",
    " 0. Exit this Menu\n\n",
};

constexpr int kExitOption = 0;

// Runs one of the nine totals; their results are only printed, never used here.
void RunAccountingOption(int option, ProcessClass& processor, Counter& CountFilled) {
  switch (option) {
    case 1: processor.TotalCostbySupplierName(CountFilled); break;
    case 2: processor.TotalCostbyDateSold(CountFilled); break;
    case 3: processor.TotalCostsInYear(CountFilled); break;
    case 4: processor.TotalRevenuebySupplierName(CountFilled); break;
    case 5: processor.TotalRevenuebyDateSold(CountFilled); break;
    case 6: processor.TotalRevenueInYear(CountFilled); break;
    case 7: processor.TotalProfitbySupplierName(CountFilled); break;
    case 8: processor.TotalProfitbyDateSold(CountFilled); break;
    case 9: processor.TotalProfitInYear(CountFilled); break;
    // Reached by numbers such as 10 or -1; 0 has already ended the loop in AccountingMenu. The
    // menu is then shown again.
    default: TheConsole().Out() << "Please select again\n"; break;
  }
}

}  // namespace

// A choice that is not a number reads as 0 and so leaves this menu, its line already discarded.
int AccountingMenu(ProcessClass* Accprocessor, Counter& CountFilled) {
  Console& console = TheConsole();
  for (;;) {
    for (const std::string_view text : kAccountingMenu) {
      console.Out() << text;
    }
    const int Menu2OptionNumber = console.ReadSingleInt();
    if (Menu2OptionNumber == kExitOption) {
      return 0;
    }
    // The pointer is dereferenced without a test, so the caller must pass a register.
    RunAccountingOption(Menu2OptionNumber, *Accprocessor, CountFilled);
  }
}
