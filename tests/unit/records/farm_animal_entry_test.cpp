/*
 * Runs the setters of FarmAnimal with true as first argument, which makes them take the value from
 * the console instead of from the second argument. Each test scripts the input in a
 * ConsoleCapture, which has to exist before the setter is called. It then looks at what was stored
 * and, in some tests, at the exact text shown or the input left unread.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console_capture.h"
#include "records/farm_animal.h"
#include "records/herd_rules.h"

namespace {

// One numeric setter: how to call it interactively, what it stores, and its texts.
struct NumericSetter {
  std::string name;
  std::function<void(FarmAnimal&)> enter;
  // Returns float for the int fields too, so that one comparison serves every setter in the table.
  std::function<float(const FarmAnimal&)> stored;
  std::string prompt;
  // Compared character by character, so the differing spaces around the line break in these texts
  // matter.
  std::string retry;
  // True if what follows the number stays in the input for the next read, false if the setter
  // discards it up to the line break.
  bool keepsRestOfLine;
};

TEST(FieldEntry, NumericSettersRetryWithoutPromptingAgainAndTreatTheRestOfTheLine) {
  const std::vector<NumericSetter> setters = {
      {"InWeight", [](FarmAnimal& r) { r.setInWeight(true, 0); },
       [](const FarmAnimal& r) { return static_cast<float>(r.getInWeight()); },
       "Please enter the initial weight of the Animal in kgs\n",
       "Sorry, not a number: try again\n ", false},
      {"OutWeight", [](FarmAnimal& r) { r.setOutWeight(true, 0); },
       [](const FarmAnimal& r) { return static_cast<float>(r.getOutWeight()); },
       "Please enter the sell weight of the Animal in kgs\n", "Sorry, not a number: try again \n",
       false},
      {"Cost", [](FarmAnimal& r) { r.setCost(true, 0); },
       [](const FarmAnimal& r) { return static_cast<float>(r.getCost()); },
       "please enter the cost of the animal\n", "Sorry, not a number:try again\n ", false},
      {"AvCostProcess", [](FarmAnimal& r) { r.setAvCostProcess(true, 0); },
       [](const FarmAnimal& r) { return static_cast<float>(r.getAvCostProcess()); },
       "Please enter the average cost incurred for the Animal\n",
       "Sorry, not a number: try again\n", true},
      {"RetailPricePerkg", [](FarmAnimal& r) { r.setRetailPricePerkg(true, 0.0F); },
       [](const FarmAnimal& r) { return r.getRetailPricePerkg(); },
       "Please enter the retail price/kilo acquired for the sale of the Animal\n",
       "Sorry, not a number: try again \n", true},
      {"GrossSaleprice", [](FarmAnimal& r) { r.setGrossSaleprice(true, 0.0F); },
       [](const FarmAnimal& r) { return r.getGrossSaleprice(); },
       "please enter a saleprice for the animal\n", "Sorry, not a number: try again\n", false},
  };
  for (const NumericSetter& setter : setters) {
    // "abc" and "-x" each bring one retry text, the blank line brings none, and -12 is then taken
    // from the fourth line. That makes one prompt and two retries in the output.
    ConsoleCapture console("abc\n\n-x\n-12 tail\nnext\n");
    FarmAnimal record;
    ResetToEmptySlot(record);
    setter.enter(record);
    EXPECT_EQ(setter.stored(record), -12.0F) << setter.name;
    EXPECT_EQ(console.Output(), setter.prompt + setter.retry + setter.retry) << setter.name;
    // The next read shows where the setter stopped: " tail" if it left the rest of its line,
    // "next" if it consumed it.
    EXPECT_EQ(console.TheBoundConsole().ReadLine(), setter.keepsRestOfLine ? " tail" : "next")
        << setter.name;
  }
}

TEST(FieldEntry, AnIntFieldStopsAtTheDecimalPoint) {
  const ConsoleCapture console("12.5\nnext\n");
  FarmAnimal record;
  record.setInWeight(true, 0);
  // Reading an int ends at the point, so the fraction is cut off by the parsing and not rounded.
  EXPECT_EQ(record.getInWeight(), 12);
}

TEST(FieldEntry, TypedPriceDerivesGrossSalePriceFromTheSellWeightAndMarksSold) {
  struct Case {
    int outWeight;
    std::string typed;
    float gross;
  };
  for (const Case& c : {Case{500, "2.5\n", 1250.0F}, Case{0, "2.5\n", 0.0F},
                        Case{400, "3\n", 1200.0F}, Case{-10, "1.5\n", -15.0F}}) {
    const ConsoleCapture console(c.typed);
    FarmAnimal record;
    ResetToEmptySlot(record);
    // The sell weight has to be stored before the price is typed, because the price setter
    // multiplies by it there and then: 500 at 2.5 gives 1250, and -10 at 1.5 gives -15. The flag
    // becomes 1 even when the weight, and so the gross price, is 0.
    record.setOutWeight(false, c.outWeight);
    record.setRetailPricePerkg(true, 0.0F);
    EXPECT_EQ(record.getGrossSaleprice(), c.gross) << c.outWeight;
    EXPECT_EQ(record.getSoldFlag(), 1) << c.outWeight;
  }
}

TEST(FieldEntry, TypedSellDateLeavesTheSoldFlagAlone) {
  const ConsoleCapture console("01/02/23\n01/03/23\n");
  FarmAnimal record;
  ResetToEmptySlot(record);
  record.setSellDate(true, "");
  EXPECT_EQ(record.getSoldFlag(), 0);
  record.setSoldFlag(1);
  // A typed date keeps the flag at 1, whereas the same setter called with false resets it to 0.
  record.setSellDate(true, "");
  EXPECT_EQ(record.getSellDate(), "01/03/23");
  EXPECT_EQ(record.getSoldFlag(), 1);
}

TEST(FieldEntry, RefusedLinesNeverReachTheField) {
  const ConsoleCapture console("M\n");
  FarmAnimal record;
  ResetToEmptySlot(record);
  // The capital M is refused, and the next read finds no more input and throws. This is why the
  // prompt appears twice, and the field still holds its old text.
  EXPECT_THROW(record.setSex(true, ""), ConsoleInputEnded);
  EXPECT_EQ(record.getSex(), "unfilled");
  EXPECT_EQ(console.Output(),
            "Please enter the sex of the Animal in the format m or f\n"
            "invalid data. Try again\n"
            "Please enter the sex of the Animal in the format m or f\n");
}

TEST(FieldEntry, NamesAcceptTheEmptyLineAndTwoWords) {
  const ConsoleCapture console("\nAberdeen Angus\n");
  FarmAnimal record;
  record.setBreed(true, "");
  EXPECT_EQ(record.getBreed(), "");
  record.setSupplierName(true, "");
  EXPECT_EQ(record.getSupplierName(), "Aberdeen Angus");
  EXPECT_EQ(console.Output(),
            "please enter the breed of this animal\n\n"
            "please enter the name of the person who supplied this animal\n\n");
}

}  // namespace
