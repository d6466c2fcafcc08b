/*
 * Runs nine console dialogues that each print one accounting total over the herd, all through a
 * single routine driven by constant tables. RunTotal confirms the request, has the register check
 * its count, reads a key until the table's check accepts it, and hands the sums of the matching
 * members to the table's printer. The printer takes costs, revenues or profit from those sums, and
 * PrintResult turns the verdict into text. The public methods only pair a table with RunTotal, so
 * a change to the sequence reaches all nine totals, while a change to a table reaches one.
 */
#include "register/process_class.h"

#include <ostream>
#include <string>
#include <string_view>

#include "console/console.h"
#include "records/herd_totals.h"

namespace {

// What the key of a total is: how a typed key is checked and which members it selects.
struct KeyRule {
  // A plain function pointer, so the FarmAnimal checks bound to it must stay static and take the
  // key by const reference. ReadValidKey calls it without a null test.
  bool (*isValid)(const std::string& key);
  // SumMatching selects the members by this kind. CostsResult receives it too, so for costs it can
  // also bear on the verdict.
  TotalKey kind;
};

// Check and kind are paired once per key, so the cost, revenue and profit totals by supplier name
// accept the same keys and select members the same way.
constexpr KeyRule kBySupplierName{FarmAnimal::CheckIfStringIsValid, TotalKey::kSupplierName};
constexpr KeyRule kBySellDate{FarmAnimal::CheckIfDateIsValid, TotalKey::kSellDate};
constexpr KeyRule kByYear{FarmAnimal::CheckIfYearIsValid, TotalKey::kSaleYear};

// Declared ahead because the two types need each other: ResultPrinter takes a TotalDialogue, and
// TotalDialogue holds a ResultPrinter.
struct TotalDialogue;
using ResultPrinter = void (*)(std::ostream& out, const TotalDialogue& dialogue,
                               const HerdSums& sums);

// Everything that tells one total from another; the dialogue itself is RunTotal's.
struct TotalDialogue {
  // RunTotal adds no question of its own, so this text has to tell the user that 1 goes on and 0
  // leaves.
  std::string_view opening;
  // Printed for an answer such as 2, after which the dialogue ends; only a refused key gets
  // another try.
  std::string_view invalidAnswer;
  std::string_view emptyContainer;
  std::string_view keyPrompt;
  // Printed after each refused key. The key prompt is shown just once, so this text must itself
  // ask for a new entry.
  std::string_view retry;
  std::string_view result;   // precedes the total, or the profit
  // Goes out exactly as written, so the text must end its own line.
  std::string_view nothing;  // no costs, no revenues or no sales
  std::string_view loss{};   // profit totals only
  KeyRule key;
  // Decides which figure of the sums is reported. It is called unchecked, and a table that leaves
  // it out would hold a null pointer.
  ResultPrinter printResult;
  bool resultWhenEmpty = false;  // an empty register still reports its (zero) result
};

// Prints the text that the verdict names, followed by its amount where it has one.
template <typename Amount>
void PrintResult(std::ostream& out, const TotalDialogue& dialogue,
                 const TotalResult<Amount>& result) {
  // There is no default case, so compilers that warn about unhandled enumerators can point here
  // when a verdict is added. Until it has a case, such a verdict prints nothing, as kEven does.
  switch (result.verdict) {
    // The end of the result text sets the layout: after a tab an amount of 500 stands on the same
    // line, after a line end it stands on the next.
    case TotalVerdict::kAmount: out << dialogue.result << result.amount << "\n"; break;
    case TotalVerdict::kNone: out << dialogue.nothing; break;
    // An amount of 40 comes out as the loss text followed by "40", a tab and "euros".
    case TotalVerdict::kLoss: out << dialogue.loss << result.amount << "\teuros\n"; break;
    case TotalVerdict::kEven: break;
  }
}

// The only printer that passes the key kind on; revenues and profit are judged from the sums
// alone.
void PrintCosts(std::ostream& out, const TotalDialogue& dialogue, const HerdSums& sums) {
  PrintResult(out, dialogue, CostsResult(dialogue.key.kind, sums));
}

void PrintRevenues(std::ostream& out, const TotalDialogue& dialogue, const HerdSums& sums) {
  PrintResult(out, dialogue, RevenuesResult(sums));
}

// The tables using this printer set a loss text; without one, a loss would appear as a bare amount
// in euros.
void PrintProfit(std::ostream& out, const TotalDialogue& dialogue, const HerdSums& sums) {
  PrintResult(out, dialogue, ProfitResult(sums));
}

// Texts that several totals share.
constexpr std::string_view kNonValidRequest =
    "The data you entered for this request is non valid.\n"
    "Go back to the menu and choose an option again\n";
constexpr std::string_view kInvalidReturnToMenu =
    "The data you entered is invalid. Please return to menu\n";
constexpr std::string_view kRevenueInvalidAnswer =
    "You have entered data which is invalid. Please return to\n"
    "Please return to the menu\n";
constexpr std::string_view kNoInformation = "There is no information in the database to process\n";
// Goes together with kInvalidReturnToMenu: the cost total by sale date and the three totals by
// year use both, so edits to either show in four dialogues.
constexpr std::string_view kDatabaseEmpty =
    "The Database is empty. Please return to menu and inform\n"
    "the administrator\n";
// Used by the revenue totals by supplier and by date; the revenue total by year takes
// kDatabaseEmpty instead.
constexpr std::string_view kRevenueDatabaseEmpty =
    "The database is empty. Please inform the administrator\n"
    "and return to the menu\n";
constexpr std::string_view kTryAgain = "The data you entered is invalid. Please try again\n";
constexpr std::string_view kInvalidDate =
    "That is not a valid date or format is incorrect\n"
    "Please re-enter the date in the correct format\n";
constexpr std::string_view kCostsOnDate =
    "Here are the total costs incurred by the animals sold\n"
    "on the date that you entered\t";
constexpr std::string_view kSupplierProfitOpening =
    "You have selected the option to calculate total profits acrued\n"
    "by animals supplied by a particular supplier\n"
    "Please enter 1 for yes or 0 for no.\n\n";
constexpr std::string_view kSupplierProfit =
    "The total profits for bovines associated with the supplier\n"
    "name you entered are\n";
constexpr std::string_view kSupplierNoSales =
    "Either the supplier name you provided is not a member of the database\n"
    "or there are no sales data entered for animals associated with that supplier\n"
    "name\n"
    "\n";
constexpr std::string_view kSupplierLoss =
    "You have lost money on bovines which were supplied by the\n"
    "supplier name which you provided. You have lost a total of\n";

// Designated initialisers must follow the order in which TotalDialogue declares its fields. Those
// left out take their defaults, here an empty loss text and no result for an empty register.
constexpr TotalDialogue kCostBySupplierName{
    .opening =
        "You have selected the option to calculate total cost of animals\n"
        "accumulated which came from a particular supplier. please verify this is your "
        "option\n"
        "Please enter 1 for yes or 0 for no.\n\n",
    .invalidAnswer = kNonValidRequest,
    .emptyContainer = kNoInformation,
    .keyPrompt = "please enter the name of the supplier whose animal costs you wish to total\n",
    .retry = kTryAgain,
    .result = "The total costs incurred via the supplier you submitted are\n",
    .nothing =
        "The supplier you entered either has no costs associated with him/her\n"
        "or the name is not a member of the database\n",
    .key = kBySupplierName,
    .printResult = PrintCosts,
};

constexpr TotalDialogue kCostByDateSold{
    .opening =
        "You have selected the option to calculated total costs incurred\n"
        "by animals sold on a particular date. Please verify that you wish\n"
        "to proceed with this option. Enter 1 for yes or 0 for no\n",
    .invalidAnswer = kInvalidReturnToMenu,
    .emptyContainer = kDatabaseEmpty,
    .keyPrompt =
        " Plese enter the date in the form ##/##/## that\n"
        " the Animals were sold on for whose total costs\n"
        " you wish to calculate\n",
    .retry = kInvalidDate,
    .result = kCostsOnDate,
    .nothing =
        "There are no costs entered representing cost incurrance\n"
        "for animals sold on the date which you entered or\n"
        "there were no animals sold on that date\n"
        "return to menu\n",
    .key = kBySellDate,
    .printResult = PrintCosts,
};

constexpr TotalDialogue kCostsInYear{
    .opening =
        "You have selected the option to calculated total costs incurred\n"
        "by animals within a given year. Please verify that you wish\n"
        "to proceed with this option. Enter 1 for yes or 0 for no\n",
    .invalidAnswer = kInvalidReturnToMenu,
    .emptyContainer = kDatabaseEmpty,
    .keyPrompt =
        " Plese enter the year in the form /## that\n"
        " within which you wish to calculate costs\n",
    .retry =
        "That is not a valid year or format is incorrect\n"
        "Please re-enter the date in the correct format\n",
    .result = kCostsOnDate,
    .nothing =
        "There are no costs entered representing cost incurrance\n"
        "for animals sold in the year which you entered or\n"
        "there were no animals sold on that date\n"
        "return to menu\n",
    .key = kByYear,
    .printResult = PrintCosts,
};

constexpr TotalDialogue kRevenueBySupplierName{
    .opening =
        "You Have selected the option to calculate total revenues\n"
        "Accumulated from animals bought from a particular supplier.\n"
        "Please verify that you wish to proceed with this option.\n"
        "Enter 1 for yes or zero for no\n",
    .invalidAnswer = kRevenueInvalidAnswer,
    .emptyContainer = kRevenueDatabaseEmpty,
    .keyPrompt =
        "Please enter the name of the supplier you wish to use\n"
        "to calculate total revenues for this group\n",
    .retry = kTryAgain,
    .result =
        "The total revenues for animals sold that were bought\n"
        "from the supplier name which you submitted are\t",
    .nothing =
        "There are no revenues for animals associated with that supplier\n"
        "or that supplier is not a member of the database\n"
        "Please return to the menu\n",
    .key = kBySupplierName,
    .printResult = PrintRevenues,
};

// The one table that sets resultWhenEmpty: with no members, the user sees the empty-database text
// and then whatever RevenuesResult makes of zero sums.
constexpr TotalDialogue kRevenueByDateSold{
    .opening =
        "You Have selected the option to calculate total revenues\n"
        "Accumulated from animals bought sold on a particular Date.\n"
        "Please verify that you wish to proceed with this option.\n"
        "Enter 1 for yes or zero for no\n",
    .invalidAnswer = kRevenueInvalidAnswer,
    .emptyContainer = kRevenueDatabaseEmpty,
    .keyPrompt =
        "Please enter the date of animals sold in the form ##/##/## you wish to use\n"
        "to calculate total revenues for this group\n",
    .retry = kInvalidDate,
    .result =
        "The total revenues for animals sold that were bought\n"
        "from the supplier name which you submitted are\n",
    .nothing =
        "There are no revenues for animals associated with that date\n"
        "or no animals have been sold on that date\n"
        "Please return to the menu\n",
    .key = kBySellDate,
    .printResult = PrintRevenues,
    .resultWhenEmpty = true,
};

constexpr TotalDialogue kRevenueInYear{
    .opening =
        "You have selected the option to calculate total revenue from\n"
        "bovines within a particular year. Please verify that you wish\n"
        "to proceed with this option. Enter 1 for yes or 0 for no\n",
    .invalidAnswer = kInvalidReturnToMenu,
    .emptyContainer = kDatabaseEmpty,
    .keyPrompt =
        " Plese enter the year in the form /## that\n"
        " within which you wish to calculate revenues\n",
    .retry = kInvalidDate,
    .result =
        "Here is the total revenue achieved by animals sold\n"
        "in the year which you provided\t",
    .nothing =
        "There were no bovines sold within that year or\n"
        "\n"
        "return to menu\n",
    .key = kByYear,
    .printResult = PrintRevenues,
};

constexpr TotalDialogue kProfitBySupplierName{
    .opening = kSupplierProfitOpening,
    .invalidAnswer = kNonValidRequest,
    .emptyContainer = kNoInformation,
    .keyPrompt =
        "please enter the name of the supplier associated with the animals\n"
        "whose profits you wish to calculate\n",
    .retry = kTryAgain,
    .result = kSupplierProfit,
    .nothing = kSupplierNoSales,
    .loss = kSupplierLoss,
    .key = kBySupplierName,
    .printResult = PrintProfit,
};

// Speaks of a supplier throughout, like the total by supplier name; only the key differs.
constexpr TotalDialogue kProfitByDateSold{
    .opening = kSupplierProfitOpening,
    .invalidAnswer = kNonValidRequest,
    .emptyContainer = kNoInformation,
    .keyPrompt =
        "please enter the sell date of the the bovines in the form ##/##/##\n"
        "whose profits you wish to calculate\n",
    .retry = kTryAgain,
    .result = kSupplierProfit,
    .nothing = kSupplierNoSales,
    .loss = kSupplierLoss,
    .key = kBySellDate,
    .printResult = PrintProfit,
};

// Has its own nothing and loss texts, so edits to kSupplierNoSales or kSupplierLoss do not reach
// it, whereas kSupplierProfit is shared by all three profit totals.
constexpr TotalDialogue kProfitInYear{
    .opening =
        "You have selected the option to calculate total profits from\n"
        "bovines within a particular year. Please verify that you wish\n"
        "to proceed with this option. Enter 1 for yes or 0 for no\n",
    .invalidAnswer = kInvalidReturnToMenu,
    .emptyContainer = kDatabaseEmpty,
    .keyPrompt =
        " Plese enter the year in the form /## that\n"
        " within which you wish to calculate costs\n",
    .retry = kInvalidDate,
    .result = kSupplierProfit,
    .nothing =
        "Either the year you provided is not a member of the database\n"
        "or there are no sales data entered for animals associated with that year\n"
        "\n",
    .loss =
        "You have lost money on bovines which were sold in the year you provided.\n"
        "You have lost a total of\n",
    .key = kByYear,
    .printResult = PrintProfit,
};

// Drops the line end left by the answer, then asks until the key passes its check.
std::string ReadValidKey(Console& console, const TotalDialogue& dialogue) {
  // Without this, the first ReadLine would return the empty rest of the answer's line instead of
  // the key. It belongs before the loop, because ReadLine is used from then on and a second drop
  // would eat the first character of a retyped key.
  console.DropOneChar();
  std::string key = console.ReadLine();
  // There is no limit on tries and no word for giving up; the loop ends once a key passes, so the
  // caller never sums with a refused key.
  while (!dialogue.key.isValid(key)) {
    console.Out() << dialogue.retry;
    key = console.ReadLine();
  }
  return key;
}

// The one dialogue of every total: confirm, verify the count, take a valid key, add up the
// matching members and report.
void RunTotal(ProcessClass& herd, const TotalDialogue& dialogue, Counter& CountFilled) {
  Console& console = TheConsole();
  std::ostream& out = console.Out();
  out << dialogue.opening;
  const int OptionCheck = console.ReadSingleInt();
  // Tested before the count is verified, so a wrong answer leaves the register and the Counter
  // untouched.
  if (OptionCheck != 0 && OptionCheck != 1) {
    out << dialogue.invalidAnswer;
    return;
  }
  if (OptionCheck == 0) {
    return;
  }
  // Has to come before the test for zero and before Members: it may correct the count, and that
  // count decides both whether the register is empty and how many slots are summed.
  herd.VerifyCount(CountFilled);
  if (CountFilled.GetCounter() == 0) {
    out << dialogue.emptyContainer;
    if (dialogue.resultWhenEmpty) {
      // Value-initialised sums stand in for a herd without members, so the same printer serves and
      // no key is asked for.
      dialogue.printResult(out, dialogue, HerdSums{});
    }
    return;
  }
  out << dialogue.keyPrompt;
  const std::string key = ReadValidKey(console, dialogue);
  // The view of the members is taken only now, after the count was corrected and the key accepted.
  // The sums are a temporary that lasts until the printer returns, so a printer must not keep a
  // reference to them.
  dialogue.printResult(out, dialogue,
                       SumMatching(herd.Members(CountFilled), dialogue.key.kind, key));
}

}  // namespace

// Returns 0 whether the total was printed, the user declined or the register was empty, so a
// caller cannot tell these apart.
int ProcessClass::TotalCostbySupplierName(Counter& CountFilled) {
  RunTotal(*this, kCostBySupplierName, CountFilled);
  return 0;
}

int ProcessClass::TotalCostbyDateSold(Counter& CountFilled) {
  RunTotal(*this, kCostByDateSold, CountFilled);
  return 0;
}

int ProcessClass::TotalCostsInYear(Counter& CountFilled) {
  RunTotal(*this, kCostsInYear, CountFilled);
  return 0;
}

// The float returned is a constant 0, not the revenue; the figure goes only to the console.
float ProcessClass::TotalRevenuebySupplierName(Counter& CountFilled) {
  RunTotal(*this, kRevenueBySupplierName, CountFilled);
  return 0;
}

float ProcessClass::TotalRevenuebyDateSold(Counter& CountFilled) {
  RunTotal(*this, kRevenueByDateSold, CountFilled);
  return 0;
}

float ProcessClass::TotalRevenueInYear(Counter& CountFilled) {
  RunTotal(*this, kRevenueInYear, CountFilled);
  return 0;
}

float ProcessClass::TotalProfitbySupplierName(Counter& CountFilled) {
  RunTotal(*this, kProfitBySupplierName, CountFilled);
  return 0;
}

float ProcessClass::TotalProfitbyDateSold(Counter& CountFilled) {
  RunTotal(*this, kProfitByDateSold, CountFilled);
  return 0;
}

// Like the other eight methods, it may change CountFilled through the count check, even though it
// only reports.
float ProcessClass::TotalProfitInYear(Counter& CountFilled) {
  RunTotal(*this, kProfitInYear, CountFilled);
  return 0;
}
