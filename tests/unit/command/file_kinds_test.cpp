#include "command/file_kinds.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

std::string Bytes(std::initializer_list<unsigned char> bytes) {
  return {bytes.begin(), bytes.end()};
}

// What export and report take for a CSV file given in place of a herd data file: a header row
// naming herd columns, in any encoding and with any separator import reads.
TEST(FileKinds, HerdListsToldByTheirHeaderRow) {
  struct Case {
    std::string firstBytes;
    bool herdList;
  };
  const std::vector<Case> cases = {
      {"Animal ID,Supplier,Bought date\n000000000001,Ann,01/02/23\n", true},
      {"\xEF\xBB\xBF\"Animal ID\";\"Weight out, kg\"\r\n", true},
      // UTF-16 cut in the middle of a character, as a file's first bytes may be.
      {Bytes({0xFF, 0xFE, 'C', 0, 'o', 0, 's', 0, 't', 0, '\t', 0, 'S', 0, 'e', 0, 'x', 0, '\n'}),
       true},
      {"2\n000000000001\nAnn\n", false},  // a herd data file
      {"Animal ID,Notes\n", false},       // one herd column is not a herd list
      {"Notes\nAnimal ID,Supplier\n", false},
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StartsLikeHerdCsv(c.firstBytes), c.herdList) << c.firstBytes;
  }
}

}  // namespace
