/*
 * Feeds typed texts to four static checks of FarmAnimal and compares their verdicts with the
 * expected ones. The ID, name and date checks share ExpectVerdicts, which runs a table of cases
 * through a function pointer. The year check also prints, so it has its own loop that captures the
 * console for each case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console_capture.h"
#include "records/farm_animal.h"

namespace {

struct Case {
  std::string text;
  bool valid;
};

void ExpectVerdicts(bool (*check)(const std::string&), const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // EXPECT lets the remaining cases run after a wrong verdict, and the quotes make an empty text
    // or a trailing space visible in the message.
    EXPECT_EQ(check(c.text), c.valid) << '"' << c.text << '"';
  }
}

// An ID is exactly twelve digits, so twelve zeros pass, while a minus sign with eleven digits has
// the right length and still fails. The byte 0xd9 is negative where char is signed, a value that
// must not be passed to a call such as isdigit without a cast to unsigned char.
TEST(FieldChecks, AnimalId) {
  ExpectVerdicts(FarmAnimal::CheckIfAnimalIdIsValid, {{"123456789012", true},
                                                      {"000000000000", true},
                                                      {"12345678901", false},
                                                      {"1234567890123", false},
                                                      {"12345678901a", false},
                                                      {"12345 789012", false},
                                                      {"-12345678901", false},
                                                      {"", false},
                                                      {"0", false},
                                                      {"123456789012 ", false},
                                                      {"12345678901\xd9", false}});
}

// Only ASCII letters and spaces pass, and an empty text does too. A tab is refused although it is
// white space, and so are the two UTF-8 bytes of an accented letter.
TEST(FieldChecks, Name) {
  ExpectVerdicts(FarmAnimal::CheckIfStringIsValid, {{"", true},
                                                    {"   ", true},
                                                    {"Mary Byrne", true},
                                                    {"Holstein", true},
                                                    {"Friesian2", false},
                                                    {"Aberdeen-Angus", false},
                                                    {"O'Neill", false},
                                                    {"J. Murphy", false},
                                                    {"Angus\t", false},
                                                    {"Se\xc3\xa1n", false}});
}

// The check covers the form and the upper limits of day and month, not the calendar: 31/02/19 and
// 00/00/00 pass. "unfilled" has eight characters, as dd/mm/yy has, so length alone would not
// refuse it.
TEST(FieldChecks, Date) {
  ExpectVerdicts(FarmAnimal::CheckIfDateIsValid, {{"01/01/19", true},
                                                  {"31/12/99", true},
                                                  {"00/00/00", true},
                                                  {"31/02/19", true},
                                                  {"32/01/19", false},
                                                  {"40/01/19", false},
                                                  {"01/13/19", false},
                                                  {"01/20/19", false},
                                                  {"1/1/19", false},
                                                  {"01-01-19", false},
                                                  {"01/01/2019", false},
                                                  {"unfilled", false},
                                                  {"01/01/1a", false},
                                                  {"", false}});
}

TEST(FieldChecks, YearShowsLengthOfWhatWasTyped) {
  struct YearCase {
    std::string text;
    bool valid;
    std::string shown;
  };
  const std::vector<YearCase> cases = {{"/19", true, "\n3\n"},  {"19", false, "\n2\n"},
                                       {"/1a", false, "\n3\n"}, {"2019", false, "\n4\n"},
                                       {"", false, "\n0\n"},    {"/\xb9\xb9", false, "\n3\n"}};
  for (const YearCase& c : cases) {
    // A new capture for each case keeps the output of one call apart from the next. The length is
    // shown for refused texts too, and counted in bytes: a slash and two 0xb9 bytes give 3.
    const ConsoleCapture console;
    EXPECT_EQ(FarmAnimal::CheckIfYearIsValid(c.text), c.valid) << c.text;
    EXPECT_EQ(console.Output(), c.shown) << c.text;
  }
}

}  // namespace
