#include "storage/herd_file_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct TextFields {
  std::string id, supplier, bought, breed, sex, sold;
};
struct NumberFields {
  int cost, weightIn, processing;
  float pricePerKg;
  int soldFlag, weightOut;
  float gross;
};

FarmAnimal Record(const TextFields& text, const NumberFields& numbers) {
  FarmAnimal record;
  record.setAnimalid(false, text.id);
  record.setSupplierName(false, text.supplier);
  record.setBoughtDate(false, text.bought);
  record.setBreed(false, text.breed);
  record.setSex(false, text.sex);
  record.setCost(false, numbers.cost);
  record.setInWeight(false, numbers.weightIn);
  record.setAvCostProcess(false, numbers.processing);
  record.setRetailPricePerkg(false, numbers.pricePerKg);
  record.setSellDate(false, text.sold);
  record.setSoldFlag(numbers.soldFlag);
  record.setOutWeight(false, numbers.weightOut);
  record.setGrossSaleprice(false, numbers.gross);
  return record;
}

// Every field of the two records differs from every other, so a value written or read in another
// field's place shows. Names keep blanks at their ends and inside; numbers go to their limits.
const std::vector<FarmAnimal> kRecords = {
    Record({"000000000001", "  Mary  Ann Byrne ", "01/02/20", "Aberdeen Angus", "f", "05/06/21"},
           {std::numeric_limits<int>::min(), 301, 121, 3.85F, 1, 651, 2506.35F}),
    Record({"999999999999", "", "##/##/##", " Kerry ", "m", "unfilled"},
           {std::numeric_limits<int>::max(), -302, 0, -0.0001F, 0, -652, 1e+07F}),
};

const std::string kText =
    "2\n"
    "000000000001\n  Mary  Ann Byrne \n01/02/20\nAberdeen Angus\nf\n-2147483648\n301\n121\n"
    "3.85\n05/06/21\n1\n651\n2506.35\n"
    "999999999999\n\n##/##/##\n Kerry \nm\n2147483647\n-302\n0\n-0.0001\nunfilled\n0\n-652\n"
    "1e+07\n";

std::vector<FarmAnimal> Read(const std::string& text) {
  std::istringstream in(text);
  const HerdFileContent content = ReadHerdFile(in, 2);
  EXPECT_EQ(content.verdict, HerdFileVerdict::kRecords);
  return content.records;
}

std::string WithCarriageReturns(const std::string& text) {
  std::string converted;
  for (const char c : text) {
    converted += c == '\n' ? std::string("\r\n") : std::string(1, c);
  }
  return converted;
}

}  // namespace

// The writer puts each field on its own line in the file's order, and the reader stores each line
// in its own field, the sold flag after the sold date (which clears it), with either line end.
TEST(HerdFileText, EveryFieldKeepsItsPlaceAndValue) {
  EXPECT_EQ(HerdFileText(kRecords), kText);
  EXPECT_EQ(Read(kText), kRecords);
  EXPECT_EQ(Read(WithCarriageReturns(kText)), kRecords);
}
