#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "exchange/csv_table.h"
#include "exchange/csv_text.h"
#include "exchange/import_findings.h"

namespace {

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
  EXPECT_EQ(text.utf8,
            "Se\xC3\xA1n M\xC3\xBCller \xE2\x82\xAC"
            "5 \xE2\x80\x93 ok \xC2\x81");
  // Overlong forms and surrogates are not UTF-8 either.
  EXPECT_EQ(DecodeCsvText("\xC0\xAF").encoding, TextEncoding::kWindows1252);
  EXPECT_EQ(DecodeCsvText("\xED\xA0\x80").encoding, TextEncoding::kWindows1252);
  EXPECT_EQ(DecodeCsvText("\xF0\x9F\x98\x80").encoding, TextEncoding::kUtf8);
}

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  CsvLines reader(text);
  std::string_view line;
  while (reader.Next(line)) {
    lines.emplace_back(line);
  }
  return lines;
}

TEST(CsvLines, EveryKindOfLineEnd) {
  using Strings = std::vector<std::string>;
  EXPECT_EQ(Lines("a\nb\r\nc\rd"), (Strings{"a", "b", "c", "d"}));
  EXPECT_EQ(Lines("a\r\r\nb\n\n"), (Strings{"a", "", "b", ""}));
  EXPECT_EQ(Lines("a\n"), (Strings{"a"}));
  EXPECT_EQ(Lines("\r"), (Strings{""}));
  EXPECT_EQ(Lines(""), Strings{});
}

TEST(CsvLines, SeparatorFromTheHeaderOutsideQuotes) {
  EXPECT_EQ(ChooseSeparator("a,b"), ',');
  EXPECT_EQ(ChooseSeparator("a;b;c,d"), ';');
  EXPECT_EQ(ChooseSeparator("a;\"Weight out, kg\""), ';');
  EXPECT_EQ(ChooseSeparator("\"a;b;c\",d"), ',');
  EXPECT_EQ(ChooseSeparator("a\tb\tc;d"), '\t');
  EXPECT_EQ(ChooseSeparator("a;b,c"), ',');  // a tie
  EXPECT_EQ(ChooseSeparator("a"), ',');
}

std::vector<std::string> Cells(std::string_view line, char separator, bool& closed) {
  std::vector<std::string> cells;
  CellSplitter splitter;
  closed = splitter.Split(line, separator, [&cells](std::size_t index, std::string_view cell) {
    EXPECT_EQ(index, cells.size());
    cells.emplace_back(cell);
  });
  return cells;
}

TEST(CsvLines, CellsWithQuotesAndBlanks) {
  using Strings = std::vector<std::string>;
  bool closed = false;
  EXPECT_EQ(Cells(" x ; \"y;\"\"z\"\" \" ;", ';', closed), (Strings{"x", "y;\"z\" ", ""}));
  EXPECT_TRUE(closed);
  EXPECT_EQ(Cells("a\t \"b\tc\" \t", '\t', closed), (Strings{"a", "b\tc", ""}));
  EXPECT_EQ(Cells("", ',', closed), (Strings{""}));
  EXPECT_EQ(Cells("a,\"open,1", ',', closed), (Strings{"a"}));
  EXPECT_FALSE(closed);
}

TEST(ImportFindings, TheFirstInRowAndColumnOrderAreKeptTheRestCounted) {
  FindingList list;
  for (int row = 40; row >= 2; --row) {
    list.Add({row, 3, "Cost", "x", "late"});
    list.Add({row, -1, "", "", "row"});
  }
  list.Add({0, -1, "", "", "file"});
  EXPECT_EQ(list.size(), 79U);
  ASSERT_EQ(list.Kept().size(), FindingList::kShownFindings);
  EXPECT_EQ(list.Kept()[0].text, "file");
  EXPECT_EQ(list.Kept()[1].text, "row");
  EXPECT_EQ(list.Kept()[2].text, "late");
  EXPECT_EQ(list.Kept().back().row, 11);
  EXPECT_TRUE(list.CountIfNotKept(11, 3));   // after the last kept one: only counted
  EXPECT_FALSE(list.CountIfNotKept(10, 3));  // before it: to be added
  EXPECT_EQ(list.size(), 80U);
}

TEST(ImportFindings, ValuesShownSafelyAndCut) {
  EXPECT_EQ(ShownValue("Se\xC3\xA1n"), "Se\xC3\xA1n");
  EXPECT_EQ(ShownValue("a\x1b[2Jb"), "a\xEF\xBF\xBD[2Jb");
  EXPECT_EQ(ShownValue("\xC2\x9B"), "\xEF\xBF\xBD");
  const std::string longName = std::string(39, 'a') + "\xC3\xA1" + "bcd";
  EXPECT_EQ(ShownValue(longName), std::string(39, 'a') + "...");
}

}  // namespace
