/*
 * Runs the cost, revenue and profit totals of ProcessClass on a small register and compares
 * everything they print, so a changed blank or line break fails a test just as a wrong sum does.
 * The fixture shares one register and one counter between its steps: Fill inserts records through
 * the register itself, then Run feeds typed lines to one total and returns its output. Expected
 * outputs are put together in the order of the dialogue: opening, verdict on the count, prompt,
 * refusals if a key is typed wrongly, then the result or the text for no result. Records stay in
 * the register between runs, so one test can query the same data several times, while GoogleTest
 * builds a new fixture for each test.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "console_capture.h"
#include "record_builder.h"
#include "register/containers.h"

namespace {

// Verdict printed between the opening and the prompt when the counter agrees with the filled
// slots. Seeing it after Fill also shows that the inserts kept the counter in step.
const std::string kVerified = "Count has been verified and is correct\n\n";
// Takes the place of kVerified when the counter disagrees with the filled slots, as when it says 1
// and two members are stored.
const std::string kCorrected =
    "There has been an error in the number of animals recorded in the database which is now "
    "being corrected\n";

// The fixed texts of each total, as the user sees them around the key and the result.
const std::string kCostBySupplierOpening =
    "You have selected the option to calculate total cost of animals\n"
    "accumulated which came from a particular supplier. please verify this is your option\n"
    "Please enter 1 for yes or 0 for no.\n\n";
const std::string kCostBySupplierPrompt =
    "please enter the name of the supplier whose animal costs you wish to total\n";
// Ends in a line break, so the figure stands on the next line; texts that end in a tab, such as
// kCostsResult, have the figure on the same line.
const std::string kCostBySupplierResult =
    "The total costs incurred via the supplier you submitted are\n";
const std::string kCostBySupplierNone =
    "The supplier you entered either has no costs associated with him/her\n"
    "or the name is not a member of the database\n";
// Printed once for each refused name; the prompt is not printed again with it.
const std::string kNameRetry = "The data you entered is invalid. Please try again\n";

const std::string kCostByDateOpening =
    "You have selected the option to calculated total costs incurred\n"
    "by animals sold on a particular date. Please verify that you wish\n"
    "to proceed with this option. Enter 1 for yes or 0 for no\n";
const std::string kCostByDatePrompt =
    " Plese enter the date in the form ##/##/## that\n"
    " the Animals were sold on for whose total costs\n"
    " you wish to calculate\n";
// Shared by the totals by date and by year, so a change of wording here has to hold for both.
const std::string kCostsResult =
    "Here are the total costs incurred by the animals sold\n"
    "on the date that you entered\t";
const std::string kCostByDateNone =
    "There are no costs entered representing cost incurrance\n"
    "for animals sold on the date which you entered or\n"
    "there were no animals sold on that date\n"
    "return to menu\n";

const std::string kCostsInYearOpening =
    "You have selected the option to calculated total costs incurred\n"
    "by animals within a given year. Please verify that you wish\n"
    "to proceed with this option. Enter 1 for yes or 0 for no\n";
const std::string kCostsInYearPrompt =
    " Plese enter the year in the form /## that\n"
    " within which you wish to calculate costs\n";
// Follows the length line of each refused year, and the prompt is not repeated.
const std::string kCostsInYearRetry =
    "That is not a valid year or format is incorrect\n"
    "Please re-enter the date in the correct format\n";
const std::string kCostsInYearNone =
    "There are no costs entered representing cost incurrance\n"
    "for animals sold in the year which you entered or\n"
    "there were no animals sold on that date\n"
    "return to menu\n";

const std::string kRevenueBySupplierOpening =
    "You Have selected the option to calculate total revenues\n"
    "Accumulated from animals bought from a particular supplier.\n"
    "Please verify that you wish to proceed with this option.\n"
    "Enter 1 for yes or zero for no\n";
const std::string kRevenueBySupplierPrompt =
    "Please enter the name of the supplier you wish to use\n"
    "to calculate total revenues for this group\n";
const std::string kRevenueBySupplierResult =
    "The total revenues for animals sold that were bought\n"
    "from the supplier name which you submitted are\t";

const std::string kRevenueByDateOpening =
    "You Have selected the option to calculate total revenues\n"
    "Accumulated from animals bought sold on a particular Date.\n"
    "Please verify that you wish to proceed with this option.\n"
    "Enter 1 for yes or zero for no\n";
const std::string kRevenueByDatePrompt =
    "Please enter the date of animals sold in the form ##/##/## you wish to use\n"
    "to calculate total revenues for this group\n";
// Same words as kRevenueBySupplierResult but with a line break at the end instead of a tab, so the
// two constants cannot be merged.
const std::string kRevenueByDateResult =
    "The total revenues for animals sold that were bought\n"
    "from the supplier name which you submitted are\n";
const std::string kRevenueByDateNone =
    "There are no revenues for animals associated with that date\n"
    "or no animals have been sold on that date\n"
    "Please return to the menu\n";
// Printed before a key is asked for, so no prompt appears with it.
const std::string kRevenueEmpty =
    "The database is empty. Please inform the administrator\n"
    "and return to the menu\n";

const std::string kRevenueInYearOpening =
    "You have selected the option to calculate total revenue from\n"
    "bovines within a particular year. Please verify that you wish\n"
    "to proceed with this option. Enter 1 for yes or 0 for no\n";
const std::string kRevenueInYearPrompt =
    " Plese enter the year in the form /## that\n"
    " within which you wish to calculate revenues\n";
const std::string kRevenueInYearResult =
    "Here is the total revenue achieved by animals sold\n"
    "in the year which you provided\t";
const std::string kRevenueInYearNone =
    "There were no bovines sold within that year or\n"
    "\n"
    "return to menu\n";

// Opens the profit totals by supplier and by date alike; they differ first in their prompts.
const std::string kProfitBySupplierOpening =
    "You have selected the option to calculate total profits acrued\n"
    "by animals supplied by a particular supplier\n"
    "Please enter 1 for yes or 0 for no.\n\n";
const std::string kProfitBySupplierPrompt =
    "please enter the name of the supplier associated with the animals\n"
    "whose profits you wish to calculate\n";
const std::string kProfitByDatePrompt =
    "please enter the sell date of the the bovines in the form ##/##/##\n"
    "whose profits you wish to calculate\n";
const std::string kSupplierNoSales =
    "Either the supplier name you provided is not a member of the database\n"
    "or there are no sales data entered for animals associated with that supplier\n"
    "name\n"
    "\n";
// The sign is carried by this text: the figure after it is the size of the loss, followed by a tab
// and "euros".
const std::string kSupplierLoss =
    "You have lost money on bovines which were supplied by the\n"
    "supplier name which you provided. You have lost a total of\n";
// Expected from the profit totals by supplier and by year, whereas a loss within a year has its
// own text, kYearLoss.
const std::string kProfit =
    "The total profits for bovines associated with the supplier\n"
    "name you entered are\n";

const std::string kProfitInYearOpening =
    "You have selected the option to calculate total profits from\n"
    "bovines within a particular year. Please verify that you wish\n"
    "to proceed with this option. Enter 1 for yes or 0 for no\n";
const std::string kProfitInYearPrompt =
    " Plese enter the year in the form /## that\n"
    " within which you wish to calculate costs\n";
const std::string kYearLoss =
    "You have lost money on bovines which were sold in the year you provided.\n"
    "You have lost a total of\n";

// The line the year check shows for every year typed: a blank line, then the key's length.
std::string YearLengthLine(int length) {
  // The length leaves out the line end, so "/15" gives 3 and an empty line gives 0. Refused years
  // show it too, before their retry text.
  return "\n" + std::to_string(length) + "\n";
}

// The values that the totals match on or add up; Fill supplies the id, and the builder's defaults
// cover the rest. The tests fill it by position, so the order of the fields matters.
struct Member {
  std::string supplier;
  std::string sellDate;
  int cost;
  // Stored as the processing cost, which the totals add to the cost.
  int avCost;
  // The profit totals report no sales when the matching records have nothing but 0 here.
  float gross;
};

// A register of ten slots filled through InsertNewMember; each test runs one total on it.
class Totals : public ::testing::Test {
 protected:
  // Can be called again in one test: new records join those already stored.
  void Fill(const std::vector<Member>& members) {
    const ConsoleCapture quiet;
    for (const Member& m : members) {
      // The id is ten zeros and two digits, taken from the counter: the first record gets
      // 000000000010, the next 000000000011. As each insert raises the counter, ids stay distinct
      // even across a second Fill.
      FarmAnimal record = RecordBuilder()
                              .Id("0000000000" + std::to_string(10 + count.GetCounter()))
                              .Supplier(m.supplier)
                              .Sold(m.sellDate)
                              .Cost(m.cost)
                              .ProcessingCost(m.avCost)
                              .GrossPrice(m.gross)
                              .Build();
      herd.InsertNewMember(&record, count);
    }
  }

  // Runs one total with `input` as the console input and returns all it printed.
  template <typename Total>
  std::string Run(Total total, const std::string& input) {
    // Has to exist before the total is called, since it supplies the input and collects the
    // output. A new one for each run keeps the text of an earlier run out of the comparison.
    const ConsoleCapture console(input);
    (herd.*total)(count);
    return console.Output();
  }

  // ProfitOrLossBySupplier fills all ten slots, so a further record there needs a larger register.
  ProcessClass herd{10};
  // Fill and the totals must be given this same counter, or the verdict on the count would change.
  Counter count;
};

// Names have to match in case and in trailing blanks. The two exact matches give 100 + 20 + 50 + 5
// = 175, the second one counting although it has no sell date; each near miss costs 1000, so a
// wrong match would show at once.
TEST_F(Totals, CostBySupplierAddsCostAndProcessingOfExactMatchesOnly) {
  Fill({{"Mary Smith", "01/01/19", 100, 20, 0.0F},
        {"mary smith", "01/01/19", 1000, 0, 0.0F},
        {"Mary Smith ", "01/01/19", 1000, 0, 0.0F},
        {"Ann Byrne", "01/01/19", 1000, 0, 0.0F},
        {"Mary Smith", "unfilled", 50, 5, 0.0F}});
  EXPECT_EQ(
      Run(&ProcessClass::TotalCostbySupplierName, "1\nMary Smith\n"),
      kCostBySupplierOpening + kVerified + kCostBySupplierPrompt + kCostBySupplierResult + "175\n");
}

// A total of 0 and one of 10 - 30 = -20 both read like an unknown supplier. The total by date
// differs: it shows negative sums.
TEST_F(Totals, CostBySupplierReportsNoCostsForNothingOrLess) {
  Fill({{"Zero", "01/01/19", 0, 0, 0.0F}, {"Negative", "01/01/19", 10, -30, 0.0F}});
  const std::string noCosts =
      kCostBySupplierOpening + kVerified + kCostBySupplierPrompt + kCostBySupplierNone;
  // Naming std::string as the type turns each literal into a string; with plain character
  // pointers, "1\n" + key would not compile.
  for (const std::string key : {"Zero", "Negative", "Nobody"}) {
    EXPECT_EQ(Run(&ProcessClass::TotalCostbySupplierName, "1\n" + key + "\n"), noCosts) << key;
  }
}

// Only a sum of exactly 0 counts as no costs here: 10 - 30 is printed as -20.
TEST_F(Totals, CostByDateShowsANegativeTotalWithItsSign) {
  Fill({{"Ann", "05/11/15", 10, -30, 0.0F},
        {"Ann", "06/11/15", 10, 0, 0.0F},
        {"Ann", "07/11/15", 0, 0, 0.0F}});
  const std::string head = kCostByDateOpening + kVerified + kCostByDatePrompt;
  EXPECT_EQ(Run(&ProcessClass::TotalCostbyDateSold, "1\n05/11/15\n"),
            head + kCostsResult + "-20\n");
  EXPECT_EQ(Run(&ProcessClass::TotalCostbyDateSold, "1\n06/11/15\n"), head + kCostsResult + "10\n");
  EXPECT_EQ(Run(&ProcessClass::TotalCostbyDateSold, "1\n07/11/15\n"), head + kCostByDateNone);
}

// One record alone comes to 2147483647 + 2147483647 = 4294967294, already beyond a 32-bit int, and
// two come to 8589934588. So both the sum within a record and the running total need a wider type.
TEST_F(Totals, CostSumsDoNotOverflowAnInt) {
  Fill({{"Ann", "05/11/15", 2147483647, 2147483647, 0.0F},
        {"Ann", "05/11/15", 2147483647, 2147483647, 0.0F}});
  EXPECT_EQ(Run(&ProcessClass::TotalCostbyDateSold, "1\n05/11/15\n"),
            kCostByDateOpening + kVerified + kCostByDatePrompt + kCostsResult + "8589934588\n");
}

// The year sits at positions 6 to 8 of the sell date: a ten-character date is read there too,
// and a date too short to reach them belongs to no year.
TEST_F(Totals, YearMatchesPositionsSixToEightOfTheSellDate) {
  // Each amount has its own decimal place, so a wrong sum tells which record slipped in: 4100
  // would mean that the seven-character date was counted. In "05/11/2015" the three positions hold
  // "/20", which is why that record answers to /20 and not to /15.
  Fill({{"Ann", "05/11/15", 100, 0, 0.0F},
        {"Ann", "05/11/2015", 20, 0, 0.0F},
        {"Ann", "unfilled", 3, 0, 0.0F},
        {"Ann", "5/11/15", 4000, 0, 0.0F},
        {"Ann", "1/1/15", 50000, 0, 0.0F}});
  const std::string head = kCostsInYearOpening + kVerified + kCostsInYearPrompt + YearLengthLine(3);
  EXPECT_EQ(Run(&ProcessClass::TotalCostsInYear, "1\n/15\n"), head + kCostsResult + "100\n");
  EXPECT_EQ(Run(&ProcessClass::TotalCostsInYear, "1\n/20\n"), head + kCostsResult + "20\n");
  EXPECT_EQ(Run(&ProcessClass::TotalCostsInYear, "1\n/99\n"), head + kCostsInYearNone);
}

// Were a character lost after a refusal, "Ann" would arrive as "nn" and find no costs. The refused
// names hold a hyphen and a digit; the refused years have lengths 2, 4 and 0.
TEST_F(Totals, RefusedKeysAreAskedForAgainWithoutDroppingACharacter) {
  Fill({{"Ann", "05/11/15", 100, 0, 0.0F}});
  EXPECT_EQ(Run(&ProcessClass::TotalCostbySupplierName, "1\nAnn-Marie\nAnn2\nAnn\n"),
            kCostBySupplierOpening + kVerified + kCostBySupplierPrompt + kNameRetry + kNameRetry +
                kCostBySupplierResult + "100\n");
  EXPECT_EQ(Run(&ProcessClass::TotalCostsInYear, "1\n15\n2015\n\n/15\n"),
            kCostsInYearOpening + kVerified + kCostsInYearPrompt + YearLengthLine(2) +
                kCostsInYearRetry + YearLengthLine(4) + kCostsInYearRetry + YearLengthLine(0) +
                kCostsInYearRetry + YearLengthLine(3) + kCostsResult + "100\n");
}

// The 1 answers the question and the rest of the line serves as the key. The blank between them is
// not part of the name, since " Ann" would not equal "Ann".
TEST_F(Totals, KeyTypedOnTheAnswerLineIsTakenAfterItsFirstCharacter) {
  Fill({{"Ann", "05/11/15", 100, 0, 0.0F}});
  EXPECT_EQ(
      Run(&ProcessClass::TotalCostbySupplierName, "1 Ann\n"),
      kCostBySupplierOpening + kVerified + kCostBySupplierPrompt + kCostBySupplierResult + "100\n");
}

TEST_F(Totals, ScanUsesTheCorrectedCount) {
  Fill({{"Ann", "05/11/15", 100, 0, 0.0F}, {"Ann", "05/11/15", 20, 0, 0.0F}});
  // Sets the counter one below the two stored members. A scan that still used 1 would stop at 100
  // instead of reaching 120, and the last check shows that the correction is written back to the
  // caller's counter.
  count.SetCounter(1);
  EXPECT_EQ(Run(&ProcessClass::TotalCostbySupplierName, "1\nAnn\n"),
            kCostBySupplierOpening + kCorrected + kCostBySupplierPrompt + kCostBySupplierResult +
                "120\n");
  EXPECT_EQ(count.GetCounter(), 2);
}

// The refused name uses up the input, so the next read has to throw; otherwise the retry loop
// would have no way to end.
TEST_F(Totals, InputEndingWhileAKeyIsAwaitedEndsTheRun) {
  Fill({{"Ann", "05/11/15", 100, 0, 0.0F}});
  // Captured here rather than through Run, because an exception leaving Run would take the printed
  // text with it.
  const ConsoleCapture console("1\nAnn-Marie\n");
  EXPECT_THROW(herd.TotalCostbySupplierName(count), ConsoleInputEnded);
  EXPECT_EQ(console.Output(),
            kCostBySupplierOpening + kVerified + kCostBySupplierPrompt + kNameRetry);
}

// Bob's 1500000 comes out as 1.5e+06 because a stream shows six significant digits by default.
// Cid's 10 - 30 is printed as -20, so a negative revenue still counts as a result.
TEST_F(Totals, RevenueBySupplierIsASinglePrecisionSum) {
  Fill({{"Ann", "05/11/15", 0, 0, 100.5F},
        {"Ann", "05/11/15", 0, 0, 200.25F},
        {"Ann", "05/11/15", 0, 0, 0.0F},
        {"Bob", "05/11/15", 0, 0, 1000000.0F},
        {"Bob", "05/11/15", 0, 0, 500000.0F},
        {"Cid", "05/11/15", 0, 0, 10.0F},
        {"Cid", "05/11/15", 0, 0, -30.0F}});
  const std::string head = kRevenueBySupplierOpening + kVerified + kRevenueBySupplierPrompt;
  EXPECT_EQ(Run(&ProcessClass::TotalRevenuebySupplierName, "1\nAnn\n"),
            head + kRevenueBySupplierResult + "300.75\n");
  EXPECT_EQ(Run(&ProcessClass::TotalRevenuebySupplierName, "1\nBob\n"),
            head + kRevenueBySupplierResult + "1.5e+06\n");
  EXPECT_EQ(Run(&ProcessClass::TotalRevenuebySupplierName, "1\nCid\n"),
            head + kRevenueBySupplierResult + "-20\n");
}

// Adds across suppliers: 12.5 + 0.25 = 12.75.
TEST_F(Totals, RevenueByDateStandsOnALineOfItsOwn) {
  Fill({{"Ann", "05/11/15", 0, 0, 12.5F}, {"Bob", "05/11/15", 0, 0, 0.25F}});
  const std::string head = kRevenueByDateOpening + kVerified + kRevenueByDatePrompt;
  EXPECT_EQ(Run(&ProcessClass::TotalRevenuebyDateSold, "1\n05/11/15\n"),
            head + kRevenueByDateResult + "12.75\n");
  EXPECT_EQ(Run(&ProcessClass::TotalRevenuebyDateSold, "1\n06/11/15\n"), head + kRevenueByDateNone);
}

// No date is typed after the answer: an empty register is reported before the prompt, and a total
// that still asked for a key would run out of input.
TEST_F(Totals, RevenueByDateOnAnEmptyRegisterAlsoSaysThereIsNoRevenue) {
  EXPECT_EQ(Run(&ProcessClass::TotalRevenuebyDateSold, "1\n"),
            kRevenueByDateOpening + kVerified + kRevenueEmpty + kRevenueByDateNone);
}

// 10.5 + 20.7 gives 31.2, where adding whole numbers would give 30. The 0.75 of year 16 would
// likewise shrink to 0 and be reported as no sales, as year 17 is.
TEST_F(Totals, RevenueInYearKeepsFractions) {
  Fill({{"Ann", "05/11/15", 0, 0, 10.5F},
        {"Bob", "01/02/15", 0, 0, 20.7F},
        {"Ann", "05/11/16", 0, 0, 0.75F},
        {"Ann", "05/11/17", 0, 0, 0.0F}});
  const std::string head =
      kRevenueInYearOpening + kVerified + kRevenueInYearPrompt + YearLengthLine(3);
  EXPECT_EQ(Run(&ProcessClass::TotalRevenueInYear, "1\n/15\n"),
            head + kRevenueInYearResult + "31.2\n");
  EXPECT_EQ(Run(&ProcessClass::TotalRevenueInYear, "1\n/16\n"),
            head + kRevenueInYearResult + "0.75\n");
  EXPECT_EQ(Run(&ProcessClass::TotalRevenueInYear, "1\n/17\n"), head + kRevenueInYearNone);
}

// Revenue less all costs decides the text: 250 - 175 is a profit of 75, 150 - 175 a loss of 25,
// and 175 - 175 prints nothing after the prompt. Without revenue there is no loss either, only the
// text for no sales. Mixed shows that an unsold animal's cost still counts once another was sold:
// 200 - 120 - 100 = -20.
TEST_F(Totals, ProfitOrLossBySupplier) {
  Fill({{"Profit", "01/01/19", 100, 20, 150.0F},
        {"Profit", "01/01/19", 50, 5, 100.0F},
        {"Loss", "01/01/19", 100, 20, 100.0F},
        {"Loss", "01/01/19", 50, 5, 50.0F},
        {"Even", "01/01/19", 100, 20, 100.0F},
        {"Even", "01/01/19", 50, 5, 75.0F},
        {"Half", "01/01/19", 100, 0, 100.5F},
        {"Unsold", "01/01/19", 100, 20, 0.0F},
        {"Mixed", "01/01/19", 100, 20, 200.0F},
        {"Mixed", "01/01/19", 100, 0, 0.0F}});
  struct Case {
    std::string supplier;
    // What follows the prompt, empty when the total breaks even.
    std::string result;
  };
  // Keep the 7 in step with the list: a shorter list would still compile and leave blank cases at
  // the end.
  const std::array<Case, 7> cases = {{
      {"Profit", kProfit + "75\n"},
      {"Loss", kSupplierLoss + "25\teuros\n"},
      {"Even", ""},
      {"Half", kProfit + "0.5\n"},
      {"Unsold", kSupplierNoSales},
      {"Mixed", kSupplierLoss + "20\teuros\n"},
      {"Nobody", kSupplierNoSales},
  }};
  const std::string head = kProfitBySupplierOpening + kVerified + kProfitBySupplierPrompt;
  for (const Case& c : cases) {
    std::string expected = head;
    expected += c.result;
    EXPECT_EQ(Run(&ProcessClass::TotalProfitbySupplierName, "1\n" + c.supplier + "\n"), expected)
        << c.supplier;
  }
}

// The total by date uses the supplier's opening and result texts. The loss is 2000000 + 100 - 100
// = 2000000, seven digits, which the stream shortens to 2e+06.
TEST_F(Totals, ProfitByDateSpeaksOfASupplierAndALargeLossTakesExponentForm) {
  Fill({{"Ann", "05/11/15", 2000000, 100, 100.0F}});
  EXPECT_EQ(Run(&ProcessClass::TotalProfitbyDateSold, "1\n05/11/15\n"),
            kProfitBySupplierOpening + kVerified + kProfitByDatePrompt + kSupplierLoss +
                "2e+06\teuros\n");
  EXPECT_EQ(Run(&ProcessClass::TotalProfitbyDateSold, "1\n01/01/19\n"),
            kProfitBySupplierOpening + kVerified + kProfitByDatePrompt + kSupplierNoSales);
}

// 10.5 + 20.7 - 30 leaves 1.2; dropping the fractions of the revenues would leave 0.
TEST_F(Totals, ProfitInYearSumsRevenuesAsFloats) {
  Fill({{"Ann", "05/11/15", 30, 0, 10.5F}, {"Bob", "01/02/15", 0, 0, 20.7F}});
  EXPECT_EQ(Run(&ProcessClass::TotalProfitInYear, "1\n/15\n"),
            kProfitInYearOpening + kVerified + kProfitInYearPrompt + YearLengthLine(3) + kProfit +
                "1.2\n");
  // Joins the two records already stored, but its sell date lies in another year, so the second
  // run sees only 40 - 100 = -60 and prints it as a loss of 60.
  Fill({{"Cid", "05/11/16", 100, 0, 40.0F}});
  EXPECT_EQ(Run(&ProcessClass::TotalProfitInYear, "1\n/16\n"),
            kProfitInYearOpening + kVerified + kProfitInYearPrompt + YearLengthLine(3) + kYearLoss +
                "60\teuros\n");
}

}  // namespace
