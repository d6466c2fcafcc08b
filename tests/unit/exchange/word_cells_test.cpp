/*
 * Checks how words in a cell become the record's sex letter, and how names are reduced to
 * unaccented Latin letters. PlainName also reports a character it can't turn into a letter, as its
 * original bytes, so that a message can quote it.
 */
#include "exchange/word_cells.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(WordCells, SexWords) {
  for (const char* female : {"f", "F", "Female", "HEIFER", "cow"}) {
    EXPECT_EQ(ReadSexCell(female), "f") << female;
  }
  for (const char* male : {"m", "M", "male", "Bull", "bullock", "Steer"}) {
    EXPECT_EQ(ReadSexCell(male), "m") << male;
  }
  // Blanks are not trimmed here, so " m" is not recognised; a caller has to pass the bare word.
  for (const char* other : {"", "x", "calf", "mf", " m"}) {
    EXPECT_EQ(ReadSexCell(other), std::nullopt) << other;
  }
}

TEST(WordCells, NamesInPlainLetters) {
  EXPECT_EQ(PlainName("Se\xC3\xA1n \xC3\x93 Briain").plain, "Sean O Briain");
  EXPECT_EQ(PlainName("M\xC3\xBCller Stra\xC3\x9F"
                      "e")
                .plain,
            "Muller Strasse");
  EXPECT_EQ(PlainName("\xC3\x86"
                      "thelred \xC5\x81\xC3\xB3"
                      "d\xC5\xBA")
                .plain,
            "AEthelred Lodz");
  // The accent is a separate character here and is dropped after its letter, but one with no
  // letter before it is reported.
  EXPECT_EQ(PlainName("Sea\xCC\x81n").plain, "Sean");  // an accent after its letter
  EXPECT_EQ(PlainName("Mary Byrne").notALetter, "");
  EXPECT_EQ(PlainName("O'Neill").notALetter, "'");
  EXPECT_EQ(PlainName("Angus2").notALetter, "2");
  EXPECT_EQ(PlainName("A\xC3\x97"
                      "B")
                .notALetter,
            "\xC3\x97");                                    // ×
  EXPECT_EQ(PlainName("\xCE\xB1").notALetter, "\xCE\xB1");  // Greek alpha
  EXPECT_EQ(PlainName("\xCC\x81"
                      "a")
                .notALetter,
            "\xCC\x81");  // an accent on nothing
  EXPECT_EQ(PlainName("a\xFF").notALetter, "\xFF");
}

}  // namespace
