/*
 * Checks how the bytes of a file become UTF-8 text, with the encoding they were taken for and
 * whether they could be decoded. A byte order mark decides first and is removed; without one,
 * bytes that are valid UTF-8 stay as they are and others are read as Windows-1252. The last test
 * takes such text with its encoding and names the characters in it that a reader would not see.
 */
#include "command/csv_text.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

// Takes a list because UTF-16 text holds zero bytes, and a string made from a plain literal would
// stop at the first of them.
std::string Bytes(std::initializer_list<unsigned char> bytes) {
  return {bytes.begin(), bytes.end()};
}

TEST(CsvText, Utf8WithAndWithoutByteOrderMark) {
  const CsvText marked = DecodeCsvText("\xEF\xBB\xBFSe\xC3\xA1n");
  EXPECT_EQ(marked.utf8, "Se\xC3\xA1n");
  EXPECT_EQ(marked.encoding, TextEncoding::kUtf8);
  EXPECT_EQ(DecodeCsvText("Se\xC3\xA1n").utf8, "Se\xC3\xA1n");
  EXPECT_EQ(DecodeCsvText("").utf8, "");
}

TEST(CsvText, Utf16EitherByteOrderBecomesUtf8) {
  // "Sé€😀\n": a letter, an accented one, a three-byte and a four-byte character.
  const CsvText little = DecodeCsvText(
      Bytes({0xFF, 0xFE, 'S', 0, 0xE9, 0, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE, '\n', 0}));
  EXPECT_TRUE(little.valid);
  EXPECT_EQ(little.encoding, TextEncoding::kUtf16);
  // The units D83D and DE00 are one surrogate pair: 0x10000 + (0x3D << 10) + 0x200 = U+1F600,
  // which takes four bytes in UTF-8.
  EXPECT_EQ(little.utf8, "S\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\n");
  const CsvText big = DecodeCsvText(Bytes({0xFE, 0xFF, 0, 'S', 0, 0xE9, 0x20, 0xAC}));
  EXPECT_EQ(big.utf8, "S\xC3\xA9\xE2\x82\xAC");
  EXPECT_EQ(DecodeCsvText(Bytes({0xFF, 0xFE})).utf8, "");
}

TEST(CsvText, BrokenUtf16IsRefused) {
  EXPECT_FALSE(DecodeCsvText(Bytes({0xFF, 0xFE, 'S'})).valid);                 // odd length
  EXPECT_FALSE(DecodeCsvText(Bytes({0xFF, 0xFE, 0x3D, 0xD8})).valid);          // lone high
  EXPECT_FALSE(DecodeCsvText(Bytes({0xFF, 0xFE, 0x00, 0xDE, 'a', 0})).valid);  // lone low
  EXPECT_FALSE(DecodeCsvText(Bytes({0xFF, 0xFE, 0x3D, 0xD8, 'a', 0})).valid);  // high, no low
}

TEST(CsvText, BytesThatAreNotUtf8AreWindows1252) {
  // "Seán Müller €5 – ok", as Excel's "CSV (Comma delimited)" writes it.
  const CsvText text =
      DecodeCsvText(std::string("Se\xE1n M\xFCller \x80"
                                "5 \x96 ok \x81"));
  EXPECT_EQ(text.encoding, TextEncoding::kWindows1252);
  // Byte 0x80 is the euro sign and 0x96 a dash, but 0x81 has no character in Windows-1252 and
  // comes through as U+0081. The literals are split before the 5 because a hex escape would take
  // in that digit.
  EXPECT_EQ(text.utf8,
            "Se\xC3\xA1n M\xC3\xBCller \xE2\x82\xAC"
            "5 \xE2\x80\x93 ok \xC2\x81");
  // Overlong forms and surrogates are not UTF-8 either.
  EXPECT_EQ(DecodeCsvText("\xC0\xAF").encoding, TextEncoding::kWindows1252);
  // These three bytes would spell U+D800, half of a surrogate pair.
  EXPECT_EQ(DecodeCsvText("\xED\xA0\x80").encoding, TextEncoding::kWindows1252);
  EXPECT_EQ(DecodeCsvText("\xF0\x9F\x98\x80").encoding, TextEncoding::kUtf8);
}

// Each character is named once, where it first appears, so two escapes give one name. With four
// different ones the list ends after three, and the tab is left out. The encoding decides the
// wording: the same U+0081 is reported as a byte of the file when that was Windows-1252.
TEST(CsvText, HardToSeeCharactersNamed) {
  const struct {
    std::string text;
    TextEncoding encoding;
    std::string names;
  } cases[] = {
      {"Mary\tByrne", TextEncoding::kUtf8, "a tab, U+0009"},
      {"Ann\xC2\xA0", TextEncoding::kUtf8, "a no-break space, U+00A0"},
      {"a\nb\r\n", TextEncoding::kUtf8, "a line break, U+000A; a carriage return, U+000D"},
      {"\x1B[2J\x1B", TextEncoding::kUtf8, "a control character, U+001B"},
      {"Mary\xC2\x81", TextEncoding::kWindows1252, "byte 0x81, not a character in Windows-1252"},
      {"Mary\xC2\x81", TextEncoding::kUtf8, "a control character, U+0081"},
      {"\xE2\x80\x8B\xE2\x80\xAE\xEF\xBB\xBF\t", TextEncoding::kUtf16,
       "a zero-width space, U+200B; a text direction control, U+202E; a zero-width no-break "
       "space, U+FEFF"},
      {"Se\xC3\xA1n O'Neill, 3.85 \xE2\x82\xAC", TextEncoding::kUtf8, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NamedCharacters(c.text, c.encoding), c.names) << c.text;
  }
}

}  // namespace
