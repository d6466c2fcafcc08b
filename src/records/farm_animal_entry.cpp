/*
 * Fills a record's fields from a value handed over or from the console, where text goes through
 * one prompt loop and numbers through the console's own. Values handed over are stored unchecked;
 * only typed text meets the CheckIf functions. Most setters touch their own field alone, but a
 * typed price also works out the gross sale price and marks the animal sold, and a sell date
 * handed over clears that mark. So the sell weight has to be in the record before a price is
 * typed.
 */
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "console/console.h"
#include "records/farm_animal.h"
#include "records/herd_dates.h"
#include "records/herd_rules.h"

// The setters. With setby true each asks at the console until the typed value is acceptable;
// the prompts and retry texts (odd spacing included) are what farmers' scripts expect.

namespace {

using RestOfLine = Console::RestOfLine;

constexpr std::string_view kDateRetry =
    "The Data you entered is either invalid data or is in the incorrect format. Try again\n";
constexpr std::string_view kNameRetry = "Invalid input,please try again\n";

// Prompts and reads whole lines until `accepts` takes one.
template <typename Check>
std::string EnterLine(std::string_view prompt, std::string_view retry, Check accepts) {
  Console& console = TheConsole();
  // Only an accepted line or an exception ends the loop. The setters assign their field after the
  // return, so an exception leaves the old value in place.
  for (;;) {
    console.Out() << prompt;
    std::string line = console.ReadLine();
    if (accepts(line)) {
      return line;
    }
    console.Out() << retry;
  }
}

// Breed and supplier; their prompts end in a blank line.
std::string EnterName(std::string_view prompt) {
  return EnterLine(prompt, kNameRetry, FarmAnimal::CheckIfStringIsValid);
}

// The prompt is written once, ahead of the console's loop, whereas EnterLine writes it again
// before every attempt.
int EnterInt(std::string_view prompt, std::string_view retry, RestOfLine rest) {
  TheConsole().Out() << prompt;
  return TheConsole().ReadIntLoop(retry, rest);
}

float EnterFloat(std::string_view prompt, std::string_view retry, RestOfLine rest) {
  TheConsole().Out() << prompt;
  return TheConsole().ReadFloatLoop(retry, rest);
}

}  // namespace

void FarmAnimal::setAnimalid(bool setby, std::string id) {
  // Built on the first call and kept; the number in it comes from kAnimalIdLength, so the text and
  // the check cannot disagree.
  static const std::string prompt =
      "enter a " + std::to_string(kAnimalIdLength) + " digit animal id please\n";
  Animalid = setby ? EnterLine(prompt, "Invalid data or incorrect length,try again\n",
                               CheckIfAnimalIdIsValid)
                   : std::move(id);
}

void FarmAnimal::setInWeight(bool setby, int theInWeight) {
  InWeight = setby ? EnterInt("Please enter the initial weight of the Animal in kgs\n",
                              "Sorry, not a number: try again\n ", RestOfLine::kDiscard)
                   : theInWeight;
}

void FarmAnimal::setOutWeight(bool setby, int theOutWeight) {
  OutWeight = setby ? EnterInt("Please enter the sell weight of the Animal in kgs\n",
                               "Sorry, not a number: try again \n", RestOfLine::kDiscard)
                    : theOutWeight;
}

void FarmAnimal::setCost(bool setby, int cost) {
  Cost = setby ? EnterInt("please enter the cost of the animal\n",
                          "Sorry, not a number:try again\n ", RestOfLine::kDiscard)
               : cost;
}

void FarmAnimal::setAvCostProcess(bool setby, int theAvCostProcess) {
  AvCostProcess = setby ? EnterInt("Please enter the average cost incurred for the Animal\n",
                                   "Sorry, not a number: try again\n", RestOfLine::kKeep)
                        : theAvCostProcess;
}

void FarmAnimal::setSex(bool setby, std::string theSex) {
  Sex = setby ? EnterLine("Please enter the sex of the Animal in the format m or f\n",
                          "invalid data. Try again\n", CheckIfSexIsValid)
              : std::move(theSex);
}

int FarmAnimal::setBreed(bool setby, std::string theBreed) {
  Breed = setby ? EnterName("please enter the breed of this animal\n\n") : std::move(theBreed);
  return 0;
}

int FarmAnimal::setSupplierName(bool setby, std::string suppname) {
  SupplierName = setby
                     ? EnterName("please enter the name of the person who supplied this animal\n\n")
                     : std::move(suppname);
  return 0;
}

void FarmAnimal::setBoughtDate(bool setby, std::string BDate) {
  BoughtDate = setby
                   ? EnterLine("Please enter the date the animal was bought in the form ##/##/##\n",
                               kDateRetry, CheckIfDateIsValid)
                   : std::move(BDate);
}

void FarmAnimal::setRetailPricePerkg(bool setby, float theRetailPricePerkg) {
  // A price handed over leaves the gross sale price and the sold flag alone, so a caller filling
  // in a sold record sets those two itself.
  if (!setby) {
    RetailPricePerkg = theRetailPricePerkg;
    return;
  }
  RetailPricePerkg =
      EnterFloat("Please enter the retail price/kilo acquired for the sale of the Animal\n",
                 "Sorry, not a number: try again \n", RestOfLine::kKeep);
  // Uses the sell weight as it stands now: a weight changed later does not change the gross sale
  // price until a price is typed again.
  setGrossSaleprice(false, DeriveGrossSalePrice(getOutWeight(), RetailPricePerkg));
  setSoldFlag(1);
}

float FarmAnimal::DeriveGrossSalePrice(int outWeight, float pricePerKg) {
  // Multiplied in double, so that a large weight is not rounded to float before the product is;
  // 600 kg at 2.5 gives 1500.
  return static_cast<float>(static_cast<double>(outWeight) * pricePerKg);
}

void FarmAnimal::setGrossSaleprice(bool setby, float Grosssaleprice) {
  GrossSaleprice = setby ? EnterFloat("please enter a saleprice for the animal\n",
                                      "Sorry, not a number: try again\n", RestOfLine::kDiscard)
                         : Grosssaleprice;
}

bool FarmAnimal::CheckIfYearIsValid(const std::string& Year) {
  // Written before the check, so refused text shows its length too: "2025" prints 4 and is then
  // refused, "/25" prints 3 and passes.
  TheConsole().Out() << "\n" << Year.size() << "\n";
  return IsYearKey(Year);
}

void FarmAnimal::setSellDate(bool setby, std::string SDate) {
  if (setby) {
    // The sold flag stays as it is on this path; the typed price is what sets it.
    SellDate = EnterLine("Please enter the date the animal was sold in the form ##/##/##\n",
                         kDateRetry, CheckIfDateIsValid);
    return;
  }
  // Happens for a real date as much as for "unfilled", so a flag set before this call is lost: set
  // it afterwards.
  setSoldFlag(0);
  SellDate = std::move(SDate);
}
