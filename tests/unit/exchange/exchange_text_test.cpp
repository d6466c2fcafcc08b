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

std::vector<std::string> Cells(std::string_view line, char separator, bool& closed) {
  std::vector<std::string> cells;
  CellSplitter splitter;
  closed = splitter.Split(line, separator, [&cells](std::size_t index, std::string_view cell) {
    EXPECT_EQ(index, cells.size());
    cells.emplace_back(cell);
  });
  return cells;
}

struct Records {
  std::vector<std::string> texts;
  std::vector<bool> lineBreaks;
  bool endsInQuotes = false;  // the last one
};

Records ReadRecords(std::string_view text, char separator = '\0') {
  Records records;
  CsvRecords reader(text);
  if (separator != '\0') {
    reader.UseSeparator(separator);
  }
  CsvRecords::Record record;
  while (reader.Next(record)) {
    records.texts.emplace_back(record.text);
    records.lineBreaks.push_back(record.lineBreaks);
    records.endsInQuotes = record.endsInQuotes;
  }
  return records;
}

TEST(CsvRecords, QuotedCellsHoldLineBreaks) {
  using Strings = std::vector<std::string>;
  const struct {
    std::string text;
    Strings records;
  } cases[] = {
      {"a\nb\r\nc\rd", {"a", "b", "c", "d"}},
      {"a,\"x\ny\"\nb", {"a,\"x\ny\"", "b"}},
      {"a,\"x\r\n\r\ny\"\r\nb\r\n", {"a,\"x\r\n\r\ny\"", "b"}},
      {"\"x\"\"\ny\",z\nb", {"\"x\"\"\ny\",z", "b"}},      // a doubled quote stays inside
      {"a, \t\"x\ny\" ,c\nb", {"a, \t\"x\ny\" ,c", "b"}},  // blanks before the quote
      {"a;\"x\ny\"\nb", {"a;\"x\ny\"", "b"}},
      {"\"a\nb\"\"\"\nc", {"\"a\nb\"\"\"", "c"}},
      // A quote in the middle of a cell opens no cell: its record ends at the line end.
      {"a,6\" tag,b\nc,\"d\"", {"a,6\" tag,b", "c,\"d\""}},
      {"a,\"x\"y\"\nb", {"a,\"x\"y\"", "b"}},
      {"\"\"\n", {"\"\""}},
  };
  for (const auto& c : cases) {
    const Records records = ReadRecords(c.text);
    EXPECT_EQ(records.texts, c.records) << c.text;
    EXPECT_FALSE(records.endsInQuotes) << c.text;
  }
  EXPECT_EQ(ReadRecords("a,\"x\ny\"\nb,\"c\"\nd").lineBreaks,
            (std::vector<bool>{true, false, false}));
}

TEST(CsvRecords, QuoteOpenAtTheEndRunsToIt) {
  const Records open = ReadRecords("h\na,\"x\nb,c\n");
  EXPECT_EQ(open.texts, (std::vector<std::string>{"h", "a,\"x\nb,c\n"}));
  EXPECT_TRUE(open.endsInQuotes);
  EXPECT_FALSE(ReadRecords("a,6\" tag").endsInQuotes);  // not a quoted cell
}

TEST(CsvRecords, CellsEndAtTheSeparatorOnceKnown) {
  // In a comma file, a quote after a semicolon is in the middle of a cell.
  EXPECT_EQ(ReadRecords("a;\"x\ny", ',').texts, (std::vector<std::string>{"a;\"x", "y"}));
  EXPECT_EQ(ReadRecords("a\t\"x\ny\"", '\t').texts, (std::vector<std::string>{"a\t\"x\ny\""}));
}

// Every record that CsvRecords finds, CellSplitter splits unless the record ended in quotes or
// holds a quote in the middle of a cell.
TEST(CsvRecords, AgreeWithTheCellSplitter) {
  bool closed = false;
  EXPECT_EQ(Cells("a,\"x\ny, \"\"z\"\"\",b", ',', closed),
            (std::vector<std::string>{"a", "x\ny, \"z\"", "b"}));
  EXPECT_TRUE(closed);
  static_cast<void>(Cells(ReadRecords("a,6\" tag,b\nc").texts.front(), ',', closed));
  EXPECT_FALSE(closed);
  EXPECT_EQ(UnclosedQuote(true),
            "a quoted cell starts here and is not closed before the end of the file");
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

ImportFinding Reading(int row, int order, std::string column, std::string value) {
  return {row, order, std::move(column), std::move(value), "read as x"};
}

TEST(NoticeList, ListedOneByOneWhileTheyFit) {
  NoticeList notices;
  notices.AddReading(Reading(2, 2, "Bought date", "5/3/2024"), Reading::kDayFirst, "05/03/24");
  notices.AddWarning({9, 0, "Animal ID", "Total", "a totals row, skipped"});
  notices.AddAboutFile({0, -1, "", "", "is not UTF-8 text"});
  notices.AddReading(Reading(3, 2, "Bought date", "6/3/2024"), Reading::kDayFirst, "06/03/24");
  const NoticeList::Shown shown = notices.Lines();
  ASSERT_EQ(shown.lines.size(), 4U);
  EXPECT_EQ(shown.lines[0].text, "is not UTF-8 text");      // about the file, first
  EXPECT_EQ(shown.lines[1].text, "a totals row, skipped");  // then a value that may be wrong
  EXPECT_EQ(shown.lines[2].row, 2);
  EXPECT_EQ(shown.lines[3].row, 3);
  EXPECT_EQ(shown.left, 0U);
}

TEST(NoticeList, GroupedByColumnAndKindWhenTheyDoNotFit) {
  NoticeList notices;
  for (int row = 2; row < 302; ++row) {
    if (!notices.CountReadingIfNotKept(row, 2, Reading::kDayFirst)) {
      notices.AddReading(Reading(row, 2, "Bought date", "5/3/2024"), Reading::kDayFirst,
                         "05/03/24");
    }
    if (row == 40 && !notices.CountReadingIfNotKept(row, 4, Reading::kSexWord)) {
      notices.AddReading(Reading(row, 4, "Sex", "Heifer"), Reading::kSexWord, "f");
    }
    if (row > 100 && !notices.CountReadingIfNotKept(row, 2, Reading::kMonthName)) {
      notices.AddReading(Reading(row, 2, "Bought date", "5-Mar-24"), Reading::kMonthName,
                         "05/03/24");
    }
  }
  notices.AddWarning({250, 2, "Bought date", "31/2/2022", "is not a day of the calendar"});
  EXPECT_EQ(notices.size(), 300U + 1 + 201 + 1);
  const NoticeList::Shown shown = notices.Lines();
  std::vector<std::string> texts;
  for (const ImportFinding& line : shown.lines) {
    texts.push_back(line.text);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "is not a day of the calendar",
                       "Bought date: 300 dates read day first, such as row 2 5/3/2024 as 05/03/24",
                       "read as x",  // the one Sex reading, as it is
                       "Bought date: 201 dates read with the month's name, such as row 101 "
                       "5-Mar-24 as 05/03/24"}));
  EXPECT_EQ(shown.left, 0U);
}

TEST(NoticeList, AtMostAScreenfulThenTheCountOfTheRest) {
  NoticeList notices;
  for (int row = 2; row < 40; ++row) {
    notices.AddWarning({row, 1, "Sold date", "01/01/20", "is before the Bought date"});
    notices.AddReading(Reading(row, 3, "Sex", "cow"), Reading::kSexWord, "f");
  }
  const NoticeList::Shown shown = notices.Lines();
  EXPECT_EQ(shown.lines.size(), NoticeList::kShownLines);
  EXPECT_EQ(shown.lines.back().row, 21);
  EXPECT_EQ(shown.left, 38U + 38U - 20U);
}

TEST(ImportFindings, ValuesShownSafelyAndCut) {
  EXPECT_EQ(ShownValue("Se\xC3\xA1n"), "Se\xC3\xA1n");
  EXPECT_EQ(ShownValue("a\x1b[2Jb"), "a\xEF\xBF\xBD[2Jb");
  EXPECT_EQ(ShownValue("\xC2\x9B"), "\xEF\xBF\xBD");
  const std::string longName = std::string(39, 'a') + "\xC3\xA1" + "bcd";
  EXPECT_EQ(ShownValue(longName), std::string(39, 'a') + "...");
}

}  // namespace
